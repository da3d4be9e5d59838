// The side file of runs not yet stored: what it keeps, and what it refuses to give back.

#include "pendingrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace keyflow;

namespace {

PracticeRun SampleRun()
{
    PracticeRun run { QDateTime(QDate(2024, 5, 7), QTime(9, 5, 3, 250)), QStringLiteral("Q-Z"), 5, {} };
    for (char letter = 'Q'; letter <= 'Z'; ++letter)
        run.letters.append(LetterStroke { letter, letter == 'T' ? 2 : 0, letter == 'Q' ? -1 : 400 + letter });
    return run;
}

QByteArray RunJson(const QByteArray& run)
{
    return R"({"format":"keyflow-unstored-runs","version":1,"runs":[)" + run + "]}";
}

const QByteArray GoodRun = R"({"moment":"2024-05-07T09:05:03.000","target":"A-Z","seconds":42,)"
                           R"("letters":[{"letter":"A","misses":0,"ms":-1}]})";

} // namespace

class tst_PendingRun : public QObject {
    Q_OBJECT
private slots:
    void keepsTheWholeRun()
    {
        QTemporaryDir dir;
        const QString path = PendingRunsPath(dir.filePath(QStringLiteral("kf.sqlite3")));
        QCOMPARE(path, dir.filePath(QStringLiteral("kf-unstored-runs.json")));
        const PracticeRun run = SampleRun();
        QCOMPARE(WritePendingRuns(path, { run, run }), QString());

        struct stat st { };
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0600u);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<PracticeRun> read;
        QString error;
        QVERIFY2(ParsePendingRuns(file.readAll(), read, error), qPrintable(error));
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[1].moment, run.moment);
        QCOMPARE(read[1].target, run.target);
        QCOMPARE(read[1].seconds, run.seconds);
        QCOMPARE(read[1].letters.size(), 10);
        for (qsizetype i = 0; i < 10; ++i) {
            QCOMPARE(read[1].letters[i].letter, run.letters[i].letter);
            QCOMPARE(read[1].letters[i].misses, run.letters[i].misses);
            QCOMPARE(read[1].letters[i].ms, run.letters[i].ms);
        }
    }

    void refusesWhatNoDrillFinishes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");

        QTest::newRow("a good run") << RunJson(GoodRun) << true;
        QTest::newRow("no runs") << RunJson("") << true;
        QTest::newRow("not JSON") << QByteArray("run 2024/05/07 09:05:03 A-Z 42") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("another version") << QByteArray(RunJson(GoodRun)).replace("\"version\":1", "\"version\":2")
                                         << false;
        QTest::newRow("another format") << QByteArray(RunJson(GoodRun)).replace("keyflow-unstored-runs", "notes")
                                        << false;
        QTest::newRow("statement in the drill")
            << QByteArray(RunJson(GoodRun)).replace("\"A-Z\"", R"("A-Z'),('2024/01/01','00:00:00','A-Z',0")") << false;
        QTest::newRow("unknown drill") << QByteArray(RunJson(GoodRun)).replace("\"A-Z\"", "\"A-Y\"") << false;
        QTest::newRow("seconds as text") << QByteArray(RunJson(GoodRun)).replace("42", "\"42\"") << false;
        QTest::newRow("fractional seconds") << QByteArray(RunJson(GoodRun)).replace("42", "4.5") << false;
        QTest::newRow("negative seconds") << QByteArray(RunJson(GoodRun)).replace("42", "-1") << false;
        QTest::newRow("no moment") << QByteArray(RunJson(GoodRun)).replace("2024-05-07T09:05:03.000", "yesterday")
                                   << false;
        QTest::newRow("letter in lower case")
            << QByteArray(RunJson(GoodRun)).replace("\"letter\":\"A\"", "\"letter\":\"a\"") << false;
        QTest::newRow("two letters") << QByteArray(RunJson(GoodRun)).replace("\"letter\":\"A\"", "\"letter\":\"AB\"")
                                     << false;
        QTest::newRow("negative misses") << QByteArray(RunJson(GoodRun)).replace("\"misses\":0", "\"misses\":-1")
                                         << false;
        QTest::newRow("milliseconds below none")
            << QByteArray(RunJson(GoodRun)).replace("\"ms\":-1", "\"ms\":-2") << false;
    }

    void refusesWhatNoDrillFinishes()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QList<PracticeRun> runs;
        QString error;
        QCOMPARE(ParsePendingRuns(json, runs, error), valid);
        if (!valid) {
            QVERIFY(runs.isEmpty());
            QVERIFY(!error.isEmpty());
        }
    }

    void writingWhereNoFileCanBe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kf-unstored-runs.json"));
        QVERIFY(QDir().mkdir(path));
        QVERIFY(!WritePendingRuns(path, { SampleRun() }).isEmpty());
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_GUILESS_MAIN(tst_PendingRun)
#include "tst_pendingrun.moc"
