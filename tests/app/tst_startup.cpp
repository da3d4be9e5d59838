// The real start-up in child processes, run from fixture program folders.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

const QString Stage = QStringLiteral(KEYFLOW_STAGE_DIR);

// A portable folder: bin/ with the probe and the delivered runtime files, db/ with the database.
class Fixture {
public:
    Fixture()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("db"));
        copy(QStringLiteral(KEYFLOW_TEST_BIN_DIR "/app/keyflow_probe"), bin(QStringLiteral("keyflow_probe")));
        copy(Stage + QStringLiteral("/bin/qtbase_ja.qm"), bin(QStringLiteral("qtbase_ja.qm")));
        copy(Stage + QStringLiteral("/bin/libsqlite3.so.0"), bin(QStringLiteral("libsqlite3.so.0")));
        copy(Stage + QStringLiteral("/db/kf.sqlite3"), path(QStringLiteral("db/kf.sqlite3")));
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString bin(const QString& name) const { return path(QStringLiteral("bin/") + name); }

    static void copy(const QString& from, const QString& to)
    {
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from));
        QFile::setPermissions(to, QFile::permissions(from) | QFile::WriteOwner);
    }

    void changeOneByte(const QString& file, qint64 offset)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        char c = 0;
        f.getChar(&c);
        f.seek(offset);
        f.putChar(static_cast<char>(c ^ 0x01));
    }

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run run(const QString& mode = QString()) const
    {
        QProcess p;
        start(p, mode);
        Run r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    void start(QProcess& p, const QString& mode) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(bin(QStringLiteral("keyflow_probe")), mode.isEmpty() ? QStringList() : QStringList { mode });
    }

private:
    QTemporaryDir m_dir;
};

// The line that a message (title "Keyflow") leaves on standard error.
QString messageLine(const QString& text)
{
    return QStringLiteral("Keyflow: ") + text;
}

} // namespace

class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void startsFromItsPortableFolder()
    {
        Fixture f;
        const auto r = f.run();
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
    }

    void firstVerifiedFileMissing()
    {
        Fixture f;
        QFile::remove(f.bin(QStringLiteral("qtbase_ja.qm")));
        QFile::remove(f.bin(QStringLiteral("libsqlite3.so.0")));
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("qtbase_ja.qmが見つかりません"))), qPrintable(r.err));
        // The verification stops at the first failure: the second file is never looked for.
        QVERIFY(!r.err.contains(QStringLiteral("libsqlite3")));
    }

    void secondVerifiedFileChanged()
    {
        Fixture f;
        f.changeOneByte(f.bin(QStringLiteral("libsqlite3.so.0")), 4096);
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY2(
            r.err.contains(messageLine(QStringLiteral("libsqlite3.so.0がダウンロードしたときのものとは不一致です"))),
            qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("次のフォルダ")));
    }

    void noDataFolder()
    {
        Fixture f;
        QDir(f.path(QStringLiteral("db"))).removeRecursively();
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        const QString expected
            = QStringLiteral("次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　")
            + QDir::cleanPath(f.path(QStringLiteral("db")));
        QVERIFY2(r.err.contains(messageLine(expected)), qPrintable(r.err));
    }

    void noDatabaseFile()
    {
        Fixture f;
        QFile::remove(f.path(QStringLiteral("db/kf.sqlite3")));
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("DBファイルが見つかりません"))), qPrintable(r.err));
        // The program never creates the database.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("db/kf.sqlite3"))));
    }

    void fileThatIsNotADatabase()
    {
        Fixture f;
        QFile db(f.path(QStringLiteral("db/kf.sqlite3")));
        QVERIFY(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        db.write(QByteArray(4096, 'x'));
        db.close();
        const auto r = f.run(QStringLiteral("--query"));
        // Start-up passes; the first question fails and ends the program with its text.
        QVERIFY(r.out.contains(QStringLiteral("started")));
        QCOMPARE(r.status, 1);
        QVERIFY2(
            r.err.contains(QStringLiteral("Keyflow: Returned 21:Library used incorrectly\r\n")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("DBファイルを閉じました")));
    }

    void olderDatabaseGetsTheLettersTable()
    {
        // A database from before the letters were kept: the shipped schema up to the letters table,
        // and one run.
        Fixture f;
        QFile shipped(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/schema.sql"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray schema = shipped.readAll();
        const qsizetype letters = schema.indexOf("create table t_key");
        QVERIFY(letters > 0);
        schema.truncate(letters);
        schema += "insert into t_learn values('2023/01/02', '08:00:00', 'A-Z', 31);\n";
        QFile old(f.path(QStringLiteral("old.sql")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(schema) == schema.size());
        old.close();
        const QString db = f.path(QStringLiteral("db/kf.sqlite3"));
        QFile::remove(db);
        QCOMPARE(QProcess::execute(QStringLiteral(KEYFLOW_MAKEDB), { old.fileName(), db }), 0);

        const auto r = f.run(QStringLiteral("--query"));
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("first=2023/01/02")), qPrintable(r.out + r.err));
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("CREATE TABLE t_key("));
        QVERIFY(bytes.contains("CREATE INDEX ix_t_key_day on t_key(ymd, letter, misses, ms)"));
    }

    void sqliteLibraryMissing()
    {
        // The verification finds it missing before anything tries to load it.
        Fixture f;
        QFile::remove(f.bin(QStringLiteral("libsqlite3.so.0")));
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("libsqlite3.so.0が見つかりません"))), qPrintable(r.err));
    }

    void sqliteLibraryThatDoesNotLoad()
    {
        Fixture f;
        QFile lib(f.bin(QStringLiteral("libsqlite3.so.0")));
        QVERIFY(lib.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lib.write("not a library");
        lib.close();
        const auto r = f.run(QStringLiteral("--open-only"));
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("opened")));
        QVERIFY2(r.err.contains(QStringLiteral("libsqlite3.so.0")), qPrintable(r.err));
    }

    void secondCopyIsRefused()
    {
        Fixture f;
        QProcess first;
        f.start(first, QStringLiteral("--stay"));
        QVERIFY(first.waitForReadyRead(30000));
        QVERIFY(first.readAllStandardOutput().contains("started"));

        const auto second = f.run();
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(messageLine(QStringLiteral("このプログラムは多重起動できません。"))),
            qPrintable(second.err));
        QCOMPARE(first.state(), QProcess::Running);

        // A copy killed outright leaves nothing behind that stops the next start.
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        const auto next = f.run();
        QCOMPARE(next.status, 0);
        QVERIFY(next.out.contains(QStringLiteral("started")));
    }
};

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
