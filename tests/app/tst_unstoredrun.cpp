// A finished run the database cannot take at once: the learner tries again until it is stored,
// or ends and the run waits in the side file for the next start. The real program in child
// processes, from fixture portable folders, with another process holding the database's lock.
#include "pendingrun.h"
#include "portablefolder.h"
#include "schema.h"
#include "sqliteaccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <functional>

#include <sys/stat.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QString QzRun = QStringLiteral("2024/05/07\t09:05:03\tQ-Z\t5");
// The program's waits for the lock that this test holds beyond every one of them, shortened so that
// the test does not spend its time waiting.
constexpr LockWaits ChildWaits { 500, 1000 };

bool Exec(const QString& sql)
{
    const Outcome outcome = SQLite3Run(sql);
    if (!outcome.ok())
        qWarning("%s", qPrintable(outcome.errorText));
    return outcome.ok();
}

QStringList StoredRuns(const QString& db)
{
    return queryFile(db, QStringLiteral("select ymd, hns, target, sec from t_learn order by rowid")).mid(1);
}

// Reads the child's standard output until the line starting with the text, keeping all it wrote.
bool WaitForLineStarting(QProcess& child, const QByteArray& start, QByteArray& seen, QByteArray& line)
{
    QElapsedTimer waited;
    waited.start();
    qsizetype from = 0;
    while (waited.elapsed() < 60000) {
        for (qsizetype end = seen.indexOf('\n', from); end >= 0; end = seen.indexOf('\n', from)) {
            const QByteArray candidate = seen.mid(from, end - from);
            from = end + 1;
            if (candidate.startsWith(start)) {
                line = candidate;
                seen = seen.mid(from);
                return true;
            }
        }
        if (child.state() == QProcess::NotRunning && !child.bytesAvailable())
            return false;
        child.waitForReadyRead(200);
        seen += child.readAllStandardOutput();
    }
    return false;
}

// The child has waited out the lock and asks; the paintings show the window was not frozen.
void ExpectAsked(QProcess& child, QByteArray& seen)
{
    QByteArray line;
    QVERIFY2(WaitForLineStarting(child, "ask paints=", seen, line), seen.constData());
    QVERIFY2(line.mid(11).toInt() > 0, line.constData());
}

// Starts the program, and once its window is up takes the database's lock and lets it type.
void StartDrillUnderLock(
    const PortableFolder& f, QProcess& child, QByteArray& seen, const std::function<void()>& meanwhile = {})
{
    f.start(child, QStringLiteral("--drill"));
    QByteArray line;
    QVERIFY2(WaitForLineStarting(child, "started", seen, line), seen.constData());
    if (meanwhile)
        meanwhile();
    QVERIFY(OpenPracticeDb(f.db()).ok());
    QVERIFY(Exec(QStringLiteral("begin exclusive")));
    child.write("go\n");
}

} // namespace

class tst_UnstoredRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(LoadSqliteLibraries(Stage + QStringLiteral("/bin")).ok());
        qputenv("KEYFLOW_PROBE_LOCK_WAITS",
            QByteArray::number(ChildWaits.writeMs) + ',' + QByteArray::number(ChildWaits.queryMs));
    }

    void storedRunLeavesOnlyTheDatabase()
    {
        // The journal kept between writes goes when the program ends.
        PortableFolder f;
        QProcess child;
        QByteArray seen;
        f.start(child, QStringLiteral("--drill"));
        QByteArray line;
        QVERIFY2(WaitForLineStarting(child, "started", seen, line), seen.constData());
        child.write("go\n");
        const auto r = PortableFolder::finish(child);
        QCOMPARE(r.status, 0);
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
        QCOMPARE(QDir(f.path(QStringLiteral("db"))).entryList(QDir::Files),
            QStringList({ QStringLiteral("keyflow.lock"), QStringLiteral("kf.sqlite3") }));
    }

    void lockHeldDuringTheLastLetterThenRetried()
    {
        PortableFolder f;
        QProcess child;
        QByteArray seen;
        StartDrillUnderLock(f, child, seen);
        QElapsedTimer held;
        held.start();
        ExpectAsked(child, seen);
        // Trying again while the lock is still there waits once more and asks again.
        child.write("retry\n");
        ExpectAsked(child, seen);

        // The lock goes after three of the program's waits; the answer comes after that.
        while (held.elapsed() < 3 * ChildWaits.writeMs)
            QThread::msleep(50);
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();
        child.write("retry\n");
        const auto r = PortableFolder::finish(child);
        QCOMPARE(r.status, 0);
        QVERIFY2((seen + r.out.toUtf8()).contains("drill-done"), qPrintable(r.err));
        // The cause in the learner's words with the file, then the access layer's own text.
        QVERIFY2(r.err.contains(messageLine(
                     QStringLiteral(
                         "ほかのプログラムが記録のファイルを使っているため、練習の記録を保存できません。\r\n\r\n　")
                     + f.db() + QStringLiteral("\r\n\r\nThe database file is locked"))),
            qPrintable(r.err));

        // Once, dated at the last letter, not at the answer an hour later.
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
        QVERIFY(!QFile::exists(f.sideFile()));
    }

    void endingKeepsTheRunForTheNextStart()
    {
        PortableFolder f;
        QProcess child;
        QByteArray seen;
        StartDrillUnderLock(f, child, seen);
        ExpectAsked(child, seen);
        child.write("end\n");
        const auto ended = PortableFolder::finish(child);
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();
        QCOMPARE(ended.status, 1);
        QVERIFY(!(seen + ended.out.toUtf8()).contains("drill-done"));

        // The whole run waits beside the database, readable by the learner only.
        ParsedRuns parsed;
        const Outcome read = ParsePendingRuns(fileBytes(f.sideFile()), parsed);
        QVERIFY2(read.ok(), qPrintable(read.errorText));
        const QList<PracticeRun>& kept = parsed.pending.runs;
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].moment, QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)));
        QCOMPARE(kept[0].target, QStringLiteral("Q-Z"));
        QCOMPARE(kept[0].seconds, 5);
        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(f.sideFile()).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(StoredRuns(f.db()), QStringList());
        const QByteArray side = fileBytes(f.sideFile());

        // The next start stores it, then removes the file.
        const auto next = f.run();
        QCOMPARE(next.status, 0);
        QVERIFY2(next.out.contains(QStringLiteral("started")), qPrintable(next.err));
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
        QVERIFY(!QFile::exists(f.sideFile()));

        // A start that ended between storing and removing leaves the file with a stored run: the
        // start after it adds nothing and removes the file.
        {
            QFile file(f.sideFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(side);
        }
        const auto again = f.run();
        QCOMPARE(again.status, 0);
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
        QVERIFY(!QFile::exists(f.sideFile()));
    }

    void endingWhenTheRunCannotBeKept()
    {
        // Nothing can be written where the side file goes: the learner is told before the run is
        // given up, and may still try again.
        PortableFolder f;
        QProcess child;
        QByteArray seen;
        StartDrillUnderLock(f, child, seen, [&f] { QVERIFY(QDir().mkdir(f.sideFile())); });
        ExpectAsked(child, seen);
        QCOMPARE(child.state(), QProcess::Running);
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();
        child.write("retry\n");
        const auto r = PortableFolder::finish(child);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(
                     QStringLiteral(
                         "保存待ちのファイルの名前のものを読めず、別の名前にもできないので、そこには書き込みません: ")
                     + f.sideFile()),
            qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("「終了」で終了すると、この記録は失われます。")), qPrintable(r.err));
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
    }

    // The side file's name is a link to another file of the learner's: the start reads nothing through
    // it and moves the link aside, and a run that meets a lock is kept in a file of its own in db/,
    // the link's target never written.
    void linkedSideFile()
    {
        PortableFolder f;
        const QString notes = f.path(QStringLiteral("notes.txt"));
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the learner's notes");
        }
        QVERIFY(QFile::link(notes, f.sideFile()));
        QProcess child;
        QByteArray seen;
        StartDrillUnderLock(f, child, seen);
        ExpectAsked(child, seen);
        child.write("end\n");
        const auto ended = PortableFolder::finish(child);
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();
        QCOMPARE(ended.status, 1);
        QVERIFY2(ended.err.contains(QStringLiteral("保存待ちの記録のファイルを別の名前で残しました")),
            qPrintable(ended.err));
        QVERIFY2(
            ended.err.contains(QStringLiteral("この記録は保存待ちのファイルに残しました。")), qPrintable(ended.err));

        QCOMPARE(fileBytes(notes), QByteArray("the learner's notes"));
        const QString aside = f.path(QStringLiteral("db/kf-unstored-runs.kept-1.json"));
        QCOMPARE(QFileInfo(aside).symLinkTarget(), notes);
        struct stat st { };
        QVERIFY(::lstat(QFile::encodeName(f.sideFile()).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_mode & 0777, 0600u);
        ParsedRuns parsed;
        const Outcome read = ParsePendingRuns(fileBytes(f.sideFile()), parsed);
        QVERIFY2(read.ok(), qPrintable(read.errorText));
        QCOMPARE(parsed.pending.runs.size(), 1);

        // The next start stores it.
        QCOMPARE(f.run().status, 0);
        QCOMPARE(StoredRuns(f.db()), QStringList { QzRun });
        QVERIFY(!QFileInfo::exists(f.sideFile()));
    }

    void sideFileWhileTheDatabaseIsLockedAtStart()
    {
        // The waiting run meets a lock at the next start: the learner practises, and the file stays
        // for the next run stored or the next start.
        PortableFolder f;
        PracticeRun run { NewRunId(), QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)), QStringLiteral("Q-Z"), 5, {} };
        for (char letter = 'Q'; letter <= 'Z'; ++letter)
            run.letters.append(LetterStroke { letter, 0, letter == 'Q' ? -1 : 100 });
        QVERIFY(WritePendingRuns(f.sideFile(), PendingRuns { { run }, {} }).ok());
        const QByteArray side = fileBytes(f.sideFile());
        QVERIFY(OpenPracticeDb(f.db()).ok());
        QVERIFY(Exec(QStringLiteral("begin immediate")));
        QProcess child;
        f.start(child, QString());
        const auto r = PortableFolder::finish(child);
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();
        QCOMPARE(r.status, 0);
        QVERIFY(!r.out.contains(QStringLiteral("ask paints=")));
        QVERIFY(r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.out.contains(QStringLiteral("box[Keyflow]")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QStringLiteral("保存待ちの記録 1 件をまだ保存できません。")), qPrintable(r.err));
        QCOMPARE(fileBytes(f.sideFile()), side);
        QCOMPARE(StoredRuns(f.db()), QStringList());
    }

    // Another program holds the records locked beyond every wait, so that not even their version can
    // be read through SQLite: a file at the program's version is practised in, the waiting run stays
    // in the side file and the learner is told; one that needs a migration cannot have it, and the
    // program ends saying why.
    void exclusiveLockAtStart_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("at the program's version") << SchemaVersion;
        QTest::newRow("a migration needed") << 1;
    }

    void exclusiveLockAtStart()
    {
        QFETCH(int, version);
        PortableFolder f;
        if (version != SchemaVersion) {
            QVERIFY(QFile::remove(f.db()));
            QCOMPARE(QProcess::execute(QStringLiteral(KEYFLOW_MAKEDB),
                         { QStringLiteral(KEYFLOW_SOURCE_DIR "/data/schema.sql"), f.db(),
                             Stage + QStringLiteral("/bin"), QStringLiteral("--version"), QString::number(version) }),
                0);
        }
        PracticeRun run { NewRunId(), QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3)), QStringLiteral("Q-Z"), 5, {} };
        for (char letter = 'Q'; letter <= 'Z'; ++letter)
            run.letters.append(LetterStroke { letter, 0, letter == 'Q' ? -1 : 100 });
        QVERIFY(WritePendingRuns(f.sideFile(), PendingRuns { { run }, {} }).ok());
        const QByteArray side = fileBytes(f.sideFile());
        const QByteArray before = fileBytes(f.db());
        QVERIFY(OpenPracticeDb(f.db()).ok());
        QVERIFY(Exec(QStringLiteral("begin exclusive")));
        const auto r = f.run();
        QVERIFY(Exec(QStringLiteral("commit")));
        ClosePracticeDb();

        QCOMPARE(fileBytes(f.sideFile()), side);
        if (version == SchemaVersion) {
            QCOMPARE(r.status, 0);
            QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
            QCOMPARE(r.out.count(QStringLiteral("box[Keyflow]")), 2);
            QVERIFY2(
                r.err.contains(messageLine(QStringLiteral(
                    "ほかのプログラムが記録のファイルを使っているため、起動のときの確認を終えられませんでした。"))),
                qPrintable(r.err));
            QVERIFY2(r.err.contains(QStringLiteral("保存待ちの記録 1 件をまだ保存できません。")), qPrintable(r.err));
            QCOMPARE(StoredRuns(f.db()), QStringList());
        } else {
            QCOMPARE(r.status, 1);
            QVERIFY(!r.out.contains(QStringLiteral("started")));
            QVERIFY2(r.out.contains(QStringLiteral("box[Keyflow]")), qPrintable(r.out));
            QVERIFY2(r.err.contains(messageLine(QStringLiteral("記録のファイルをこの版のKeyflowの形に変える必要が"
                                                               "ありますが、ほかのプログラムが記録のファイルを使って"
                                                               "いるため変えられません（ファイルの版 1、"
                                                               "このプログラムの版 %1）。")
                                                    .arg(SchemaVersion))),
                qPrintable(r.err));
            QVERIFY2(r.err.contains(QStringLiteral("\r\n\r\n　") + f.db()), qPrintable(r.err));
            QCOMPARE(fileBytes(f.db()), before);
        }
    }

    // A Japanese drill of the side file whose units no input types as they say is not stored: the
    // start stores the others and sets the file aside, saying which drill and why.
    void japaneseDrillNotAsTyped()
    {
        PortableFolder f;
        const QDateTime moment(QDate(2024, 5, 7), QTime(9, 5, 3));
        const WordRun typed { NewRunId(), moment, QStringLiteral("mine"), 1, 1, 2, 0, 800,
            { KanaStroke { 0, 0, QStringLiteral("か"), QStringLiteral("ka"), 0, -1 } } };
        WordRun spelledOtherwise = typed;
        spelledOtherwise.id = NewRunId();
        spelledOtherwise.units[0].kana = QStringLiteral("し");
        QVERIFY(WritePendingRuns(f.sideFile(), PendingRuns { {}, { typed, spelledOtherwise } }).ok());
        const QByteArray side = fileBytes(f.sideFile());

        const auto r = f.run();
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(QStringLiteral("保存待ちの記録 1 件を保存しました。")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("日本語の練習の 2 件目の、1 番目のかな「し」の記録「ka」は、")),
            qPrintable(r.err));
        QCOMPARE(queryFile(f.db(), QStringLiteral("select kana || typed from t_kana")).mid(1),
            QStringList { QStringLiteral("かka") });
        QCOMPARE(queryFile(f.db(), QStringLiteral("select kana from t_day_kana")).mid(1),
            QStringList { QStringLiteral("か") });
        QVERIFY(!QFile::exists(f.sideFile()));
        QCOMPARE(fileBytes(f.path(QStringLiteral("db/kf-unstored-runs.kept-1.json"))), side);
    }

    void unreadableSideFileIsSetAside()
    {
        PortableFolder f;
        const QByteArray tampered
            = R"({"format":"keyflow-unstored-runs","version":1,"runs":[{"moment":"2024-05-07T09:05:03.000",)"
              R"("target":"A-Z'),('2024/01/01','00:00:00','A-Z',0","seconds":5,"letters":[]}]})";
        {
            QFile file(f.sideFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(tampered);
        }
        const auto r = f.run();
        QCOMPARE(r.status, 0);
        QVERIFY2(r.err.contains(QStringLiteral("保存待ちの記録のファイルを別の名前で残しました")), qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("box[Keyflow]")), qPrintable(r.out));
        QCOMPARE(StoredRuns(f.db()), QStringList());
        QVERIFY(!QFile::exists(f.sideFile()));
        QCOMPARE(fileBytes(f.path(QStringLiteral("db/kf-unstored-runs.kept-1.json"))), tampered);
    }
};

QTEST_GUILESS_MAIN(tst_UnstoredRun)
#include "tst_unstoredrun.moc"
