// The SQLite access layer on real database files.

#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"
#include "text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Expected text of a failed query: the cause, the statement as given, the notice that the database
// file was closed, and SQLite's own words, each ending in CRLF. An empty third argument leaves the
// SQLite line out. A failed SQLite3Run has another text, without the closing notice, as it leaves
// the connection open.
QString QueryError(const QString& cause, const QString& sql, const QString& sqlite = QString())
{
    return cause + CrLf + sql + CrLf + QStringLiteral("DBファイルを閉じました") + CrLf
        + (sqlite.isEmpty() ? QString() : QStringLiteral("SQLite: ") + sqlite + CrLf);
}

// 21 is SQLite's misuse code. Queries report it both when the statement could not be prepared and
// when no connection is open; the SQLite line after it, such as "no such table", tells the two
// apart.
const QString Misuse = QStringLiteral("Returned 21:Library used incorrectly");

} // namespace

// Around each data row, init makes a fresh folder with an empty database and opens it, and cleanup
// closes it, while the library is loaded once for the process. The tests share the layer's one
// open connection, so a test that changes the file underneath closes it first and opens it again.
// Cases that need a process of their own, for loading, locks or lost rights, run in a child
// program.
class tst_SqliteAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadLibraries_data();
    void loadLibraries();
    void loadLibrariesFromProgramFolder();

    void queryRows_data();
    void queryRows();
    void nonQueryErrors_data();
    void nonQueryErrors();
    void onlyFirstStatementRuns();
    void misspeltTableClosesConnection();
    void notADatabase();
    void japanesePath();
    void keptJournal();
    void queryRefusesStatementWithoutColumns();
    void queryReportsOtherCodesAtOnce_data();
    void queryReportsOtherCodesAtOnce();
    void queryUnderLock_data();
    void queryUnderLock();
    void filesUnderAnotherProgramsLock();

    void openEndings_data();
    void openEndings();

private:
    // Path of the database inside m_dir, set anew by init.
    QString m_dbPath;
    // Replacing it deletes the previous folder with its files, so cleanup must have closed the
    // connection by then.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SqliteAccess::initTestCase()
{
    // Has to come before the first init, whose Open needs the library.
    QVERIFY(LoadSqliteLibraries(StageBin).ok());
    // A second call loads nothing again, whatever folder it names.
    QVERIFY(LoadSqliteLibraries(QStringLiteral("/nonexistent")).ok());
}

void tst_SqliteAccess::init()
{
    // SQLite takes an empty file for an empty database.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dbPath = m_dir->filePath(QStringLiteral("t.sqlite3"));
    // Opening does not create a missing file, as openEndings shows, so an empty one is written
    // first.
    QVERIFY(WriteFile(m_dbPath, QByteArray()));
    QVERIFY(Open(m_dbPath));
}

void tst_SqliteAccess::cleanup()
{
    // Runs after a failed test too, so the next init starts without a connection. Some tests have
    // already closed it, directly or through a failed query, so closing twice has to be harmless.
    ClosePracticeDb();
}

// Loading sticks for the whole run, so each case runs in a fresh child.
void tst_SqliteAccess::loadLibraries_data()
{
    QTest::addColumn<QString>("folder");
    // What the child prints: 0 when the library was loaded, 1 when it was not.
    QTest::addColumn<QString>("result");

    QTest::newRow("program folder") << StageBin << "0";
    QTest::newRow("with the final separator") << StageBin + u'/' << "0";
    QTest::newRow("no library there") << QStringLiteral("empty") << "1";
    QTest::newRow("not a library") << QStringLiteral("bogus") << "1";
}

void tst_SqliteAccess::loadLibraries()
{
    QFETCH(QString, folder);
    QFETCH(QString, result);

    // These two names stand for folders inside m_dir, which does not exist yet when the table is
    // built, so they are created here. The other rows use their folder as given.
    if (folder == u"empty" || folder == u"bogus") {
        QVERIFY(QDir(m_dir->path()).mkdir(folder));
        folder = m_dir->filePath(folder);
        if (folder.endsWith(u"bogus"))
            QVERIFY(WriteFile(folder + QStringLiteral("/libsqlite3.so.0"), "not a shared object\n"));
    }
    const ChildResult child = RunChild({ QStringLiteral("load"), folder });
    QVERIFY(!child.crashed);
    // The child ends with 0 even when loading fails; the result is in what it prints.
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.out, result + u'\n');
}

void tst_SqliteAccess::loadLibrariesFromProgramFolder()
{
    // A copy of the child in a folder of its own: with the library beside it, and without.
    const QString bin = m_dir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString program = bin + QStringLiteral("/storechild_store");
    QVERIFY(QFile::copy(StoreChild, program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The library copied in below is all that differs between the two runs. The run without it
    // comes first and must print 1: a 0 there would mean that a library from elsewhere on the
    // machine was picked up.
    ChildResult child = RunChild({ QStringLiteral("load"), QString() }, program);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.out, QStringLiteral("1\n"));

    QVERIFY(QFile::copy(StageBin + QStringLiteral("/libsqlite3.so.0"), bin + QStringLiteral("/libsqlite3.so.0")));
    child = RunChild({ QStringLiteral("load"), QString() }, program);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.out, QStringLiteral("0\n"));
}

// A result is a list of strings: the column names joined by tabs, then one string per row with its
// values joined the same way.
void tst_SqliteAccess::queryRows_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("rows");

    const QString table = QStringLiteral("create table t(a, b, c)");
    // With no row the names are absent too. That is how a caller tells no rows from one row
    // holding a null, which the next case shows.
    QTest::newRow("no row: only element 0, empty")
        << QStringList { table } << QStringLiteral("select a, b from t") << QStringList { QString() };
    QTest::newRow("aggregate on an empty table: one row with a null")
        << QStringList { table } << QStringLiteral("select min(a) as min_ymd from t")
        << QStringList { QStringLiteral("min_ymd"), QString() };
    // A null and an empty text both become an empty field and cannot be told apart afterwards.
    QTest::newRow("integer, null, text") << QStringList { table, QStringLiteral("insert into t values(3, null, 'x')") }
                                         << QStringLiteral("select a, b, c from t")
                                         << QStringList { QStringLiteral("a\tb\tc"), QStringLiteral("3\t\tx") };
    QTest::newRow("rows in the order returned")
        << QStringList { table, QStringLiteral("insert into t values(-7, 1, 'b')"),
               QStringLiteral("insert into t values(12, 2, 'a')") }
        << QStringLiteral("select c, a from t order by c")
        << QStringList { QStringLiteral("c\ta"), QStringLiteral("a\t12"), QStringLiteral("b\t-7") };
    // Both values need a 64-bit read; 5000000000 cut to 32 bits would come out as 705032704.
    QTest::newRow("integers beyond 32 bits")
        << QStringList {} << QStringLiteral("select 5000000000 as big, -9223372036854775808 as least")
        << QStringList { QStringLiteral("big\tleast"), QStringLiteral("5000000000\t-9223372036854775808") };
    // No exponent and no rounding noise: 1e20 is written out in full, and 0.1 + 0.2, stored as
    // roughly 0.30000000000000004, reads 0.3.
    QTest::newRow("floats as plain decimals")
        << QStringList {} << QStringLiteral("select 0.5 as h, -2.25 as m, 1e20 as e, 0.1 + 0.2 as s, 0.0 as z")
        << QStringList { QStringLiteral("h\tm\te\ts\tz"), QStringLiteral("0.5\t-2.25\t100000000000000000000\t0.3\t0") };
    QTest::newRow("Japanese text and names")
        << QStringList { table, QStringLiteral("insert into t values('日本語のテキスト', 'ｶﾅ', '')") }
        << QStringLiteral("select a as 文字, b, c from t")
        << QStringList { QStringLiteral("文字\tb\tc"), QStringLiteral("日本語のテキスト\tｶﾅ\t") };
    // Nothing is escaped, so this row of two columns has two tabs and would split into three
    // fields: p, q with the line break, and r.
    QTest::newRow("tabs and line breaks copied unchanged")
        << QStringList {} << QStringLiteral("select 'p' || char(9) || 'q' || char(13, 10) as v, 'r' as w")
        << QStringList { QStringLiteral("v\tw"), QStringLiteral("p\tq\r\n\tr") };
}

void tst_SqliteAccess::queryRows()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, sql);
    QFETCH(QStringList, rows);

    QVERIFY(Exec(setup));
    // Old content must be gone afterwards, even when the query finds no row.
    QStringList result { QStringLiteral("stale") };
    const Outcome outcome = SQLite3Query(sql, result);
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
    QCOMPARE(result, rows);
}

// Statements that SQLite rejects with its general error get the SQL error text; the other endings
// share 想定外, "unexpected". Those include a statement that yields a row and a text that holds no
// statement, since neither ends as a completed write.
void tst_SqliteAccess::nonQueryErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cause");

    const QString sqlError = QStringLiteral("SQL error or missing database");
    const QString unexpected = QStringLiteral("想定外");
    QTest::newRow("syntax error") << QStringLiteral("insert into t values(1") << sqlError;
    QTest::newRow("missing table") << QStringLiteral("insert into t_nosuch values(1)") << sqlError;
    QTest::newRow("statement over lines") << QStringLiteral("insert into t\r\nvalue(1)") << sqlError;
    QTest::newRow("not null violated") << QStringLiteral("insert into t values(null)") << unexpected;
    QTest::newRow("check violated") << QStringLiteral("insert into t values(-1)") << unexpected;
    QTest::newRow("a select that yields a row") << QStringLiteral("select a from t") << unexpected;
    QTest::newRow("no statement at all") << QStringLiteral("  -- nothing") << unexpected;
}

void tst_SqliteAccess::nonQueryErrors()
{
    QFETCH(QString, sql);
    QFETCH(QString, cause);

    // The column rules make the inserts of null and -1 fail, and the row 5 gives the select a row
    // to yield.
    QVERIFY(Exec({ QStringLiteral("create table t(a integer not null check (a > 0))"),
        QStringLiteral("insert into t values(5)") }));
    const Outcome outcome = SQLite3Run(sql);
    QVERIFY(!outcome.ok());
    // SQLite's own words follow on a line of their own.
    const QString text = QStringLiteral("Err:SQLite3 NonQueryFunc") + CrLf + cause + CrLf + sql + CrLf;
    QVERIFY2(outcome.errorText.startsWith(text), qPrintable(outcome.errorText));
    // What follows must be exactly the SQLite line, or nothing when SQLite had no message.
    QCOMPARE(outcome.errorText.mid(text.size()),
        outcome.message.isEmpty() ? QString() : QStringLiteral("SQLite: ") + outcome.message + CrLf);

    // Nothing was written, and the connection still serves.
    QCOMPARE(Query(QStringLiteral("select count(*) as n from t")),
        QStringList({ QStringLiteral("n"), QStringLiteral("1") }));
    // In contrast to a failed query, a failed run does not close the connection, so this insert
    // needs no new opening.
    QVERIFY(SQLite3Run(QStringLiteral("insert into t values(6)")).ok());
}

// Text after the first statement is dropped without an error. Traced: the table is created but
// stays empty, 2 is inserted but not 3, the select returns the 2, and the final count of 1 shows
// that the delete did not run.
void tst_SqliteAccess::onlyFirstStatementRuns()
{
    QVERIFY(SQLite3Run(QStringLiteral("create table t(a); insert into t values(1)")).ok());
    QVERIFY(Exec({ QStringLiteral("insert into t values(2); insert into t values(3)") }));
    QCOMPARE(Query(QStringLiteral("select a from t; delete from t")),
        QStringList({ QStringLiteral("a"), QStringLiteral("2") }));
    QCOMPARE(Query(QStringLiteral("select count(*) as n from t")),
        QStringList({ QStringLiteral("n"), QStringLiteral("1") }));
}

// A query that fails closes the connection, and later statements then fail until the file is
// opened again.
void tst_SqliteAccess::misspeltTableClosesConnection()
{
    QVERIFY(Exec({ QStringLiteral("create table t_learn(ymd)") }));
    const QString sql = QStringLiteral("select ymd\r\nfrom   t_lern\r\n");
    QStringList rows;
    Outcome outcome = SQLite3Query(sql, rows);
    QCOMPARE(outcome.errorText, QueryError(Misuse, sql, QStringLiteral("no such table: t_lern")));
    // After a failure the list looks like that of a query without rows, so callers have to check
    // the outcome and not the list.
    QCOMPARE(rows, QStringList { QString() });

    // Closed: both runners now report failure instead of touching the old connection.
    outcome = SQLite3Query(QStringLiteral("select 1 as a"), rows);
    // Without a connection there are no SQLite words to add, so the last line is left out.
    QCOMPARE(outcome.errorText, QueryError(Misuse, QStringLiteral("select 1 as a")));
    outcome = SQLite3Run(QStringLiteral("insert into t_learn values('x')"));
    QVERIFY(outcome.errorText.startsWith(QStringLiteral("Err:SQLite3 NonQueryFunc\r\n想定外\r\n")));
}

void tst_SqliteAccess::notADatabase()
{
    ClosePracticeDb();
    QVERIFY(WriteFile(m_dbPath, QByteArray("just some text, not a database\n").repeated(200)));
    // Opening succeeds, since SQLite reads the file's header at the first access; the fault shows
    // in the query below. The 6200 bytes written are well beyond the 100-byte header, so the
    // content is at fault, not the length.
    QVERIFY(Open(m_dbPath));
    const QString sql = QStringLiteral("select min(ymd) as min_ymd\r\nfrom   t_learn\r\n");
    QStringList rows;
    const Outcome outcome = SQLite3Query(sql, rows);
    QCOMPARE(outcome.fault, Fault::NotADatabase);
    QCOMPARE(outcome.errorText, QueryError(Misuse, sql, QStringLiteral("file is not a database")));
}

void tst_SqliteAccess::japanesePath()
{
    ClosePracticeDb();
    const QString folder = m_dir->filePath(QStringLiteral("練習の記録"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/打鍵データ.sqlite3");
    QVERIFY(WriteFile(path, QByteArray()));

    QVERIFY(Open(path));
    QVERIFY(Exec({ QStringLiteral("create table t(a)"), QStringLiteral("insert into t values('全角の値')") }));
    // Closing and opening the same path again makes the value come from the file, not from the
    // memory of the first connection.
    ClosePracticeDb();

    QVERIFY(Open(path));
    QCOMPARE(
        Query(QStringLiteral("select a from t")), QStringList({ QStringLiteral("a"), QStringLiteral("全角の値") }));
    // A path wrongly converted on its way to SQLite would show up as another file name here. The
    // size, zero when the file was written above, shows that the data went into this one.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { QStringLiteral("打鍵データ.sqlite3") });
    QVERIFY(QFileInfo(path).size() > 0);
}

// A journal kept between writes is zeroed after each commit, so that no later opening takes it for
// an interrupted write, and it goes when the connection closes.
void tst_SqliteAccess::keptJournal()
{
    QVERIFY(Exec({ QStringLiteral("create table t(a)") }));
    QVERIFY(KeepJournalBetweenWrites().ok());
    const QString journal = m_dbPath + QStringLiteral("-journal");
    for (int i = 0; i < 3; ++i) {
        QVERIFY(Exec({ QStringLiteral("begin immediate"), QStringLiteral("insert into t values(%1)").arg(i),
            QStringLiteral("commit") }));
        QFile file(journal);
        // The journal must still exist here, between writes. The 28 bytes cover the fields of
        // SQLite's journal header; with those zeroed, the rest is not taken for a write to undo.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(28), QByteArray(28, '\0'));
    }
    // A rolled-back write leaves the table as it was.
    QVERIFY(Exec({ QStringLiteral("begin immediate"), QStringLiteral("delete from t"), QStringLiteral("rollback") }));

    // Another connection reads every committed row beside the kept journal.
    const QString copy = m_dir->filePath(QStringLiteral("copy.sqlite3"));
    // Both files are copied while the connection is open, because closing deletes the journal. The
    // copy keeps its own and so resembles a database whose program stopped without closing.
    QVERIFY(QFile::copy(m_dbPath, copy) && QFile::copy(journal, copy + QStringLiteral("-journal")));
    ClosePracticeDb();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
        QStringList(
            { QStringLiteral("copy.sqlite3"), QStringLiteral("copy.sqlite3-journal"), QStringLiteral("t.sqlite3") }));
    QVERIFY(Open(copy));
    // All three inserts count. A journal taken for an interrupted write would have been played
    // back into the copy, and a delete that had taken effect would leave 0.
    QCOMPARE(Query(QStringLiteral("select count(*) as n from t")),
        QStringList({ QStringLiteral("n"), QStringLiteral("3") }));
}

void tst_SqliteAccess::queryRefusesStatementWithoutColumns()
{
    QVERIFY(Exec({ QStringLiteral("create table t(a)"), QStringLiteral("insert into t values(1)") }));
    const QString sql = QStringLiteral("delete from t");
    QStringList rows;
    const Outcome outcome = SQLite3Query(sql, rows);
    // The refusal closes the connection as well, as the notice within the expected text says.
    QCOMPARE(outcome.errorText, QueryError(QStringLiteral("Not a query: the statement returns no rows"), sql));
    QCOMPARE(rows, QStringList { QString() });

    // Opened again to look at the table: the row is still there, so the statement was refused
    // before it ran and not after.
    QVERIFY(Open(m_dbPath));
    QCOMPARE(Query(QStringLiteral("select count(*) as n from t")),
        QStringList({ QStringLiteral("n"), QStringLiteral("1") }));
}

// Both errors arise after the statement was prepared. The cause then carries SQLite's own code and
// words instead of the misuse code 21.
void tst_SqliteAccess::queryReportsOtherCodesAtOnce_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<Fault>("fault");

    // The smallest 64-bit integer has no positive counterpart in 64 bits, so abs fails while the
    // row is computed.
    QTest::newRow("error while stepping")
        << false << QStringLiteral("select abs(-9223372036854775808) as a")
        << QStringLiteral("Returned 1:integer overflow") << QStringLiteral("integer overflow") << Fault::Other;
    QTest::newRow("damaged file") << true << QStringLiteral("select count(a) as n from t")
                                  << QStringLiteral("Returned 11:database disk image is malformed")
                                  << QStringLiteral("database disk image is malformed") << Fault::Damaged;
}

void tst_SqliteAccess::queryReportsOtherCodesAtOnce()
{
    QFETCH(bool, damaged);
    QFETCH(QString, sql);
    QFETCH(QString, cause);
    QFETCH(QString, sqlite);
    QFETCH(Fault, fault);

    if (damaged) {
        // Enough rows for t's root page (page 2) to be an inner page, then that page overwritten.
        QVERIFY(Exec({ QStringLiteral("create table t(a)"),
            QStringLiteral("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                           "2000) select hex(randomblob(100)) from n") }));
        // The connection goes first, so that no page it holds in memory hides the damage.
        ClosePracticeDb();
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Offset 4096 is the start of page 2 with pages of 4096 bytes. Page 1 with the schema
        // stays whole, so the statement can still be prepared and the damage is met on stepping,
        // which gives 11 and not 21.
        QVERIFY(file.seek(4096));
        QCOMPARE(file.write(QByteArray(4096, '\x5a')), 4096);
        file.close();
        QVERIFY(Open(m_dbPath));
    }
    QStringList rows;
    const Outcome outcome = SQLite3Query(sql, rows);
    QCOMPARE(outcome.fault, fault);
    QCOMPARE(outcome.errorText, QueryError(cause, sql, sqlite));
}

void tst_SqliteAccess::queryUnderLock_data()
{
    // Whether the connection has read the schema before the lock is taken; this decides if
    // preparing or stepping meets the lock.
    QTest::addColumn<bool>("schemaRead");
    QTest::addColumn<int>("holdMs");
    // True when the query outlasts the lock and succeeds, false when it gives up first.
    QTest::addColumn<bool>("waitedOut");

    // The short lock outlasts SQLite's own busy time-out, so the query's waiting carries it over.
    QTest::newRow("short lock, met reading the schema") << false << 3000 << true;
    // 9 seconds exceed the whole time a query waits, so the lock is still held when it returns.
    QTest::newRow("long lock, met stepping") << true << 9000 << false;
}

void tst_SqliteAccess::queryUnderLock()
{
    QFETCH(bool, schemaRead);
    QFETCH(int, holdMs);
    QFETCH(bool, waitedOut);

    QVERIFY(Exec({ QStringLiteral("create table t(a)"), QStringLiteral("insert into t values(1)") }));
    // A new connection has no schema in memory, so preparing the query must read the locked file.
    // With schemaRead set, the extra query below loads the schema beforehand.
    ClosePracticeDb();
    QVERIFY(Open(m_dbPath));
    const QString sql = QStringLiteral("select count(*) as n from t");
    if (schemaRead)
        QCOMPARE(Query(sql).size(), 2);

    QProcess locker;
    locker.start(StoreChild, { QStringLiteral("lock"), m_dbPath, QString::number(holdMs) });
    QByteArray seen;
    // Without waiting for this word, the query could run before the lock is taken and the result
    // would depend on timing.
    QVERIFY(WaitForLine(locker, "locked", seen));

    QStringList rows;
    const Outcome outcome = SQLite3Query(sql, rows);
    // Read before the kill, which would itself end the process. In the long case it shows that the
    // query gave up under a lock still held, and the kill then saves the rest of the 9 seconds.
    const bool stillLocked = locker.state() == QProcess::Running;
    if (!waitedOut)
        locker.kill();
    const ChildResult child = Finish(locker);

    if (waitedOut) {
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
        QCOMPARE(rows, QStringList({ QStringLiteral("n"), QStringLiteral("1") }));
        // Checked in this branch alone, as a killed child has no normal exit code.
        QCOMPARE(child.exitCode, 0);
    } else {
        QVERIFY(stillLocked);
        QCOMPARE(outcome.fault, Fault::Locked);
        QCOMPARE(outcome.errorText,
            QueryError(QStringLiteral("Returned 5:database is locked"), sql, QStringLiteral("database is locked")));
    }
}

// What can still be learnt of a file that another process holds locked beyond every wait: its
// version from its header, that it is in use, and its check without locks; a check with locks waits
// for it and says it is locked.
void tst_SqliteAccess::filesUnderAnotherProgramsLock()
{
    QVERIFY(Exec({ QStringLiteral("create table t(a)"), QStringLiteral("insert into t values(1)"),
        QStringLiteral("pragma user_version = 7") }));
    ClosePracticeDb();
    // Starts as the opposite of the expected answer, so a call that left it untouched would be
    // noticed.
    bool inUse = true;
    QVERIFY(SQLite3FileInUse(m_dbPath, inUse).ok());
    QVERIFY(!inUse);

    QProcess locker;
    // 20 seconds have to outlast all the calls below, including the check that waits for the lock;
    // stillLocked confirms that they did.
    locker.start(StoreChild, { QStringLiteral("lock"), m_dbPath, QStringLiteral("20000") });
    QByteArray seen;
    QVERIFY(WaitForLine(locker, "locked", seen));
    QVERIFY(SQLite3FileInUse(m_dbPath, inUse).ok());
    const Outcome withLocks = SQLite3FileIntegrity(m_dbPath);
    // The second argument selects reading without locks, which is why this check can finish while
    // the other ends as Locked.
    const Outcome withoutLocks = SQLite3FileIntegrity(m_dbPath, true);
    int version = 0;
    const Outcome header = SQLite3FileUserVersion(m_dbPath, version);
    const bool stillLocked = locker.state() == QProcess::Running;
    // The values gathered under the lock are compared once the child is gone, so the comparisons
    // do not depend on how long it holds the file.
    locker.kill();
    Finish(locker);

    QVERIFY(stillLocked);
    QVERIFY(inUse);
    QCOMPARE(withLocks.fault, Fault::Locked);
    QVERIFY2(withoutLocks.ok(), qPrintable(withoutLocks.errorText));
    QVERIFY(header.ok());
    QCOMPARE(version, 7);

    const QString text = m_dir->filePath(QStringLiteral("notes.txt"));
    // 200 bytes are more than SQLite's 100-byte header, so the refusal rests on the content and
    // not on a short file.
    QVERIFY(WriteFile(text, QByteArray(200, 'x')));
    QCOMPARE(SQLite3FileUserVersion(text, version).fault, Fault::NotADatabase);
}

void tst_SqliteAccess::openEndings_data()
{
    // What openEndings finds or puts at the path before it tries to open it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "missing" << QStringLiteral("DBファイルが見つかりません");
    QTest::newRow("a folder of the name")
        << "folder" << QStringLiteral("DBFile Open Error\r\nこの名前はフォルダです。");
    // The message here is just the first line; the reason that follows it is added in openEndings.
    QTest::newRow("file that cannot be opened") << "unreadable" << QStringLiteral("DBFile Open Error");
}

// Each failure keeps the Part's first words and says why, with the path; the file system is left alone.
void tst_SqliteAccess::openEndings()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    // The connection from init goes first, so that the result below concerns the new path alone.
    ClosePracticeDb();
    const QString path = m_dir->filePath(QStringLiteral("kf.sqlite3"));
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    // A missing file needs no preparation, as the fresh folder holds just t.sqlite3.
    if (kind != u"unreadable") {
        const Outcome outcome = OpenPracticeDb(path);
        QVERIFY(outcome.errorText.startsWith(message));
        // An ideographic space sets the path off from the reason.
        QVERIFY2(outcome.errorText.endsWith(QStringLiteral("　") + path), qPrintable(outcome.errorText));
        // A folder is still a folder and a missing file still missing: a failed opening creates
        // nothing at the path.
        QCOMPARE(QFileInfo(path).isDir(), kind == u"folder");
        QCOMPARE(QFileInfo(path).isFile(), false);
        return;
    }
    // Readable by nobody; the child gives up root, for which modes mean nothing.
    QVERIFY(WriteFile(path, QByteArray()));
    QVERIFY(QFile::setPermissions(path, {}));
    // A temporary folder admits its owner alone. Others must be able to enter it, or the child
    // would fail at the folder and not at the file.
    QVERIFY(QFile::setPermissions(
        m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const ChildResult child = RunChild({ QStringLiteral("open"), path, QStringLiteral("--as-nobody") });
    // Root would open the file despite its mode, so where the child cannot give up root the case
    // proves nothing and is skipped, not failed.
    if (child.exitCode == ChildCannotDropRoot)
        QSKIP("running as root without the right to become nobody: the file cannot be made unreadable");
    QVERIFY(!child.crashed);
    // Unlike the load command, open ends with 1 on failure and prints the error text, whose second
    // line must give missing rights as the reason.
    QCOMPARE(child.exitCode, 1);
    QVERIFY2(child.out.startsWith(
                 QStringLiteral("error: ") + message + CrLf + QStringLiteral("このファイルを開く権限がありません。")),
        qPrintable(child.out));
    QVERIFY(child.out.contains(path));
}

QTEST_GUILESS_MAIN(tst_SqliteAccess)
#include "tst_sqliteaccess.moc"
