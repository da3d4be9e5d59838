// The record store on copies of the database that the build ships.

#include "lockretry.h"
#include "pendingrun.h"
#include "recordstore.h"
#include "runs.h"
#include "schema.h"
#include "sqliteaccess.h"
#include "storefixture.h"
#include "text.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimeZone>
#include <QTimer>

#include <ctime>
#include <memory>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Tests the record store on a fresh copy of the shipped database, opened by init() before every
// test and data row. Runs go in through the store or as plain SQL, and are read back as
// tab-separated lines below a line of column names. Cases that need a lock, a kill or lost rights
// start a child process, then compare its output and the file it leaves. The connection is shared
// state: tests close it before they compare the file's bytes or replace the file, and open it
// again to read the rows.
const QString DayHeader = QStringLiteral("ymd\thns\ttarget\tsec");

// Without a zone argument the moment is in local time, which initTestCase() fixes, so the texts
// expected in this document hold on any machine.
QDateTime Local(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// A run given as "ymd hns target sec", stored by the store itself.
void AddRun(const QString& run)
{
    // "2024/05/03 08:00:00 A-Z 20" splits into the day, the time, the drill and the seconds. All
    // four must be there, with single spaces between them, since the fields are taken by position.
    const QStringList f = run.split(u' ');
    const QDate date = QDate::fromString(f[0], u"yyyy/MM/dd");
    const QTime time = QTime::fromString(f[1], u"HH:mm:ss");
    const Outcome outcome = StorePracticeRuns({ DrillRun(QDateTime(date, time), f[2], f[3].toInt()) });
    // A failure here is recorded for the running test but returns only from this helper; the
    // caller carries on.
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
}

// The answers of the summary's questions, or the error text of the first that failed.
QString Ask(Outcome (*question)(QString&))
{
    QString value;
    const Outcome outcome = question(value);
    // With the error text in place of the value, a question that failed shows its cause in the
    // caller's comparison.
    return outcome.ok() ? value : outcome.errorText;
}

QString Count(const QString& target)
{
    QString value;
    const Outcome outcome = CountTargetRecords(target, value);
    return outcome.ok() ? value : outcome.errorText;
}

QString BestDate(const QString& best)
{
    QString value;
    // The seconds are passed as text, just as GetBestAZSeconds() gives them, so the tests can also
    // hand over texts that are no number.
    const Outcome outcome = GetBestAZDate(best, value);
    return outcome.ok() ? value : outcome.errorText;
}

QStringList AllRows()
{
    // Element 0 holds the column names, or is empty when the table has no rows, so size() - 1 is
    // the number of runs in both cases. The rowid order is the order in which the runs were
    // stored.
    return Query(QStringLiteral("select ymd, hns, target, sec from t_learn order by rowid"));
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls init() and cleanup() around
// every data row. A slot ending in _data() fills the table for the slot of the same name and runs
// before init(), so it cannot use m_db.
class tst_RecordStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statementTexts_data();
    void statementTexts();
    void storeAddsTheRuns();

    void shippedDatabase();
    void shippedDatabaseRefusesMalformedRows_data();
    void shippedDatabaseRefusesMalformedRows();
    void questionsUseIndexes_data();
    void questionsUseIndexes();
    void makedb_data();
    void makedb();

    void summary_data();
    void summary();
    void bestDateTakesOnlyWholeNumbers_data();
    void bestDateTakesOnlyWholeNumbers();
    void getResultValue_data();
    void getResultValue();

    void failures_data();
    void failures();
    void readOnlyDatabase();
    void lockedWrite_data();
    void lockedWrite();
    void writeWaitsOutALockWithoutEvents();
    void killedWhileStoring();
    void storeRunReturnsTheCause_data();
    void storeRunReturnsTheCause();
    void killedWhileStoringTheSideFile();

private:
    // Stays after cleanup(); the next init() replaces it, and with that the old folder is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The database under test. The kill tests point it at new copies, so it is not always the one
    // made by init().
    QString m_db;
};

void tst_RecordStore::initTestCase()
{
    // A zone without summer time, so that a moment's local time of day is known to the test.
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
    QVERIFY(LoadSqliteLibraries(StageBin).ok());
}

void tst_RecordStore::init()
{
    // A new folder for every data row keeps journals and side files of one row from reaching the
    // next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = CopyShippedDb(*m_dir);
    QVERIFY(!m_db.isEmpty());
    QVERIFY(Open(m_db));
}

void tst_RecordStore::cleanup()
{
    // Some tests have already closed the connection themselves, so this call must also work when
    // none is open.
    ClosePracticeDb();
}

void tst_RecordStore::statementTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("insert") << AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42)
                            << QStringLiteral("insert into t_learn values(\r\n"
                                              "   '2024/05/07'\r\n"
                                              "  ,'09:05:03'\r\n"
                                              "  ,'A-Z'\r\n"
                                              "  ,42\r\n"
                                              ")");
    QTest::newRow("insert, zero-padded, no seconds")
        << AddPracticeRecordSql(Local(2025, 1, 1, 0, 0, 0), QStringLiteral("Q-Z"), 0)
        << QStringLiteral("insert into t_learn values(\r\n   '2025/01/01'\r\n  ,'00:00:00'\r\n  ,'Q-Z'\r\n  ,0\r\n)");
    // The statement builder passes a negative number on as it is; refusing it is the table's task,
    // as shippedDatabaseRefusesMalformedRows() shows.
    QTest::newRow("insert, negative seconds")
        << AddPracticeRecordSql(Local(2024, 12, 31, 23, 59, 59), QStringLiteral("A-P"), -3)
        << QStringLiteral("insert into t_learn values(\r\n   '2024/12/31'\r\n  ,'23:59:59'\r\n  ,'A-P'\r\n  ,-3\r\n)");
    // 15:00:01 UTC on 6 May is 00:00:01 on 7 May in Tokyo, nine hours ahead. If just one of the
    // two texts were converted, the run would land on the wrong day or at the wrong time.
    QTest::newRow("insert, date and time both of local time")
        << AddPracticeRecordSql(
               QDateTime(QDate(2024, 5, 6), QTime(15, 0, 1), QTimeZone::utc()), QStringLiteral("A-Z"), 7)
        << QStringLiteral("insert into t_learn values(\r\n   '2024/05/07'\r\n  ,'00:00:01'\r\n  ,'A-Z'\r\n  ,7\r\n)");
    QTest::newRow("first date") << FirstRecordDateSql()
                                << QStringLiteral("select min(ymd) as min_ymd\r\nfrom   t_learn\r\n");
    QTest::newRow("best seconds") << BestAZSecondsSql()
                                  << QStringLiteral("select min(sec) as min_sec\r\nfrom   t_learn\r\n"
                                                    "where  target = 'A-Z'\r\n");
    // The seconds stand in the statement as a bare number without quotes, which is why the store
    // must refuse any text that is not a whole number.
    QTest::newRow("best date") << BestAZDateSql(QStringLiteral("20"))
                               << QStringLiteral("select min(ymd) as min_ymd\r\nfrom   t_learn\r\n"
                                                 "where  target = 'A-Z'\r\n  and  sec = 20\r\n");
}

void tst_RecordStore::statementTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(sql, expected);
}

void tst_RecordStore::storeAddsTheRuns()
{
    // Two runs within one second are two rows.
    QVERIFY(StorePracticeRuns({ DrillRun(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42),
                                  DrillRun(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42) })
                .ok());
    // Zero seconds is a valid result and must not be dropped as if it were missing.
    QVERIFY(StorePracticeRuns({ DrillRun(Local(2025, 1, 1, 0, 0, 0), QStringLiteral("Q-Z"), 0) }).ok());
    // Selecting * also checks the order of the columns, on which the insert statement relies
    // because it names none.
    QCOMPARE(Query(QStringLiteral("select * from t_learn order by rowid")),
        QStringList({ DayHeader, QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42"),
            QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42"), QStringLiteral("2025/01/01\t00:00:00\tQ-Z\t0") }));
}

void tst_RecordStore::shippedDatabase()
{
    // Ordered by cid, the position in the table: swapping two text columns would keep every name
    // but make the insert put values in the wrong place.
    QCOMPARE(Query(QStringLiteral("select name, type, \"notnull\" from pragma_table_info('t_learn') order by cid")),
        QStringList({ QStringLiteral("name\ttype\tnotnull"), QStringLiteral("ymd\tTEXT\t1"),
            QStringLiteral("hns\tTEXT\t1"), QStringLiteral("target\tTEXT\t1"), QStringLiteral("sec\tINTEGER\t1") }));
    // The tests count rows from zero, so a run left in the shipped file would upset them as well
    // as the learner's records.
    QCOMPARE(Query(QStringLiteral("select count(*) as n from t_learn")),
        QStringList({ QStringLiteral("n"), QStringLiteral("0") }));
    QCOMPARE(Query(QStringLiteral("pragma integrity_check")),
        QStringList({ QStringLiteral("integrity_check"), QStringLiteral("ok") }));
    // Ties the shipped file to the constant in the code: raising one without the other fails here.
    QCOMPARE(Query(QStringLiteral("pragma user_version")),
        QStringList({ QStringLiteral("user_version"), QString::number(SchemaVersion) }));
    // Texts kept as UTF-8, as every install made them: UTF-16 would double the file's texts.
    QCOMPARE(
        Query(QStringLiteral("pragma encoding")), QStringList({ QStringLiteral("encoding"), QStringLiteral("UTF-8") }));
}

void tst_RecordStore::shippedDatabaseRefusesMalformedRows_data()
{
    QTest::addColumn<QString>("values");

    // Every row spoils a single field of the good values '2024/05/07', '09:05:03', 'A-Z', 42, so a
    // refusal can be put down to that field.
    QTest::newRow("date with hyphens") << "'2024-05-07', '09:05:03', 'A-Z', 42";
    QTest::newRow("date not padded") << "'2024/5/7', '09:05:03', 'A-Z', 42";
    QTest::newRow("time not padded") << "'2024/05/07', '9:05:03', 'A-Z', 42";
    // The shape of this text is right, two digits in each place, but 60 is out of range; a check
    // of the pattern alone would let it through.
    QTest::newRow("time with 60 seconds") << "'2024/05/07', '09:05:60', 'A-Z', 42";
    QTest::newRow("unknown drill") << "'2024/05/07', '09:05:03', 'A-Y', 42";
    QTest::newRow("drill in lower case") << "'2024/05/07', '09:05:03', 'a-z', 42";
    QTest::newRow("negative seconds") << "'2024/05/07', '09:05:03', 'A-Z', -1";
    // SQLite's INTEGER affinity does not round: 1.5 would be kept as a real number, and 'abc'
    // below as text, if the table had no rule of its own against them.
    QTest::newRow("fractional seconds") << "'2024/05/07', '09:05:03', 'A-Z', 1.5";
    QTest::newRow("seconds as a word") << "'2024/05/07', '09:05:03', 'A-Z', 'abc'";
    QTest::newRow("no date") << "null, '09:05:03', 'A-Z', 42";
    QTest::newRow("no seconds") << "'2024/05/07', '09:05:03', 'A-Z', null";
}

void tst_RecordStore::shippedDatabaseRefusesMalformedRows()
{
    QFETCH(QString, values);
    const QString sql = QStringLiteral("insert into t_learn values(") + values + u')';
    const Outcome outcome = SQLite3Run(sql);
    // The text up to "SQLite: " is the store's own and is compared in full. What follows depends
    // on the rule that was broken and is left open.
    QVERIFY2(outcome.errorText.startsWith(
                 QStringLiteral("Err:SQLite3 NonQueryFunc\r\n想定外\r\n") + sql + CrLf + QStringLiteral("SQLite: ")),
        qPrintable(outcome.errorText));
    // One empty element is what a query without rows gives, so nothing was stored.
    QCOMPARE(AllRows(), QStringList { QString() });
}

void tst_RecordStore::questionsUseIndexes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");

    QTest::newRow("first date") << FirstRecordDateSql() << "ix_t_learn_day";
    QTest::newRow("best seconds") << BestAZSecondsSql() << "ix_t_learn_best";
    QTest::newRow("best date") << BestAZDateSql(QStringLiteral("20")) << "ix_t_learn_best";
}

void tst_RecordStore::questionsUseIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);

    // Without these the questions read the whole history, and the day's runs need a sort.
    const QStringList plan = Query(QStringLiteral("explain query plan ") + sql).mid(1);
    // One step in the plan means no separate sort, which SQLite would list as a second row.
    QCOMPARE(plan.size(), 1);
    // The columns of a query plan are id, parent, notused and detail. Taking everything from the
    // fourth on gives the detail.
    const QString detail = plan.first().section(u'\t', 3);
    // SEARCH means the index is used to go straight to the rows, where SCAN would mean reading
    // through them. Looking for "INDEX " plus the name accepts a covering index as well as a plain
    // one.
    QVERIFY2(
        detail.startsWith(QStringLiteral("SEARCH t_learn USING ")) && detail.contains(QStringLiteral("INDEX ") + index),
        qPrintable(detail));
}

void tst_RecordStore::makedb_data()
{
    QTest::addColumn<QByteArray>("schema");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("made");

    QTest::newRow("schema of the repository")
        << FileBytes(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/schema.sql")) << false << true;
    // The first statement is valid, so the tool fails after it has begun the database. No
    // half-made file may stay behind.
    QTest::newRow("broken schema") << QByteArray("create table t(a);\ncreate tabel u(b);\n") << false << false;
    // Empty bytes stand for a missing file: the test then writes no schema at all.
    QTest::newRow("no schema file") << QByteArray() << false << false;
    // The schema is valid here, which leaves the existing file as the reason to refuse.
    QTest::newRow("database already there") << QByteArray("create table t(a);") << true << false;
}

void tst_RecordStore::makedb()
{
    QFETCH(QByteArray, schema);
    QFETCH(bool, exists);
    QFETCH(bool, made);

    const QString schemaPath = m_dir->filePath(QStringLiteral("schema.sql"));
    if (!schema.isEmpty())
        QVERIFY(WriteFile(schemaPath, schema));
    const QString db = m_dir->filePath(QStringLiteral("made.sqlite3"));
    // Not a database at all, so any write by the tool would change these bytes.
    const QByteArray earlier("a learner's records");
    if (exists)
        QVERIFY(WriteFile(db, earlier));

    const ChildResult tool = RunChild({ schemaPath, db, StageBin }, QStringLiteral(KEYFLOW_MAKEDB));
    QVERIFY(!tool.crashed);
    if (made) {
        QCOMPARE(tool.exitCode, 0);
        // Query() reads through the open connection, which still belongs to the copy made by
        // init(), so that one is closed before the new file is opened.
        ClosePracticeDb();
        QVERIFY(Open(db));
        QStringList tables;
        for (const QString& row :
            Query(QStringLiteral("select name from sqlite_schema where type = 'table' order by name")).mid(1))
            tables << row;
        QStringList expected;
        // The expected names come from the program's own table list, so a table added there but
        // not to schema.sql, or the other way round, fails here. They are sorted to match the
        // query's order by name.
        for (const TableShape& table : CurrentTables())
            expected << table.name;
        expected.sort();
        QCOMPARE(tables, expected);
    } else {
        QVERIFY(tool.exitCode != 0);
        QVERIFY2(tool.err.startsWith(QStringLiteral("kf_makedb: ")), qPrintable(tool.err));
        // A file that does not exist reads as empty bytes here, so the next line is needed to tell
        // a missing file from an empty one.
        QCOMPARE(FileBytes(db), exists ? earlier : QByteArray());
        QCOMPARE(QFileInfo::exists(db), exists);
    }
}

void tst_RecordStore::summary_data()
{
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("answers"); // first date, counts A-P Q-Z A-Z, best seconds, best date

    // The minimum over no rows is null and arrives as an empty text, while a count arrives as "0".
    // The empty best time is then passed on to the question for its date, which must answer empty
    // too and not fail.
    QTest::newRow("empty table") << QStringList {} << QStringList { "", "0", "0", "0", "", "" };
    QTest::newRow("no full-alphabet run") << QStringList { "2024/03/02 10:00:00 A-P 9", "2024/03/01 11:00:00 Q-Z 8",
        "2024/03/03 09:00:00 A-P 7" } << QStringList { "2024/03/01", "2", "1", "0", "", "" };
    // The best time is 20, reached on 3 May and 1 May. The answer is 1 May although it was stored
    // later, because the smallest day text wins. The first date comes from the Q-Z run of 10
    // April, since that question looks at all drills.
    QTest::newRow("tied best times: the earliest day") << QStringList { "2024/05/03 08:00:00 A-Z 20",
        "2024/04/20 08:00:00 A-Z 25", "2024/05/01 21:00:00 A-Z 20", "2024/04/10 07:00:00 Q-Z 5",
        "2024/05/02 07:00:00 A-Z 21" } << QStringList { "2024/04/10", "0", "1", "4", "20", "2024/05/01" };
    // "0" is a real best time and must not be treated like the empty answer that means no run.
    QTest::newRow("a zero-second run is the best") << QStringList { "2024/01/01 00:00:00 A-Z 0",
        "2023/12/31 23:59:59 A-Z 4" } << QStringList { "2023/12/31", "0", "0", "2", "0", "2024/01/01" };
}

void tst_RecordStore::summary()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, answers);

    for (const QString& run : runs)
        AddRun(run);
    // Asked before the list is built, because the last answer needs it as its input.
    const QString best = Ask(&GetBestAZSeconds);
    const QStringList got { Ask(&GetFirstRecordDate), Count(QStringLiteral("A-P")), Count(QStringLiteral("Q-Z")),
        Count(QStringLiteral("A-Z")), best, BestDate(best) };
    QCOMPARE(got, answers);
}

void tst_RecordStore::bestDateTakesOnlyWholeNumbers_data()
{
    QTest::addColumn<QString>("best");
    QTest::addColumn<QString>("date");

    QTest::newRow("whole number") << "20"
                                  << "2024/05/01";
    // Digits alone make a whole number, and SQL reads 020 as 20, so the run is found.
    QTest::newRow("leading zero") << "020"
                                  << "2024/05/01";
    // Accepted as a whole number, unlike the rows below it; the answer is empty because no run has
    // that time.
    QTest::newRow("negative, no such run") << "-20"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a lone minus") << "-"
                                  << "";
    // SQLite finds 20.0 equal to 20, so a statement with this text would return 2024/05/01. The
    // empty answer shows that the text was turned away first.
    QTest::newRow("fraction") << "20.0"
                              << "";
    QTest::newRow("leading space") << " 20"
                                   << "";
    // Unicode counts these characters as digits, so a test for digits in general would let them
    // through; the store must ask for 0 to 9.
    QTest::newRow("full-width digits") << "２０"
                                       << "";
    // Put into the statement, this would match every run, and the answer would be 2024/04/01, the
    // day of the slower run that the test stores for this purpose.
    QTest::newRow("condition") << "20 or 1 = 1"
                               << "";
    QTest::newRow("second statement") << "20; drop table t_learn"
                                      << "";
}

void tst_RecordStore::bestDateTakesOnlyWholeNumbers()
{
    QFETCH(QString, best);
    QFETCH(QString, date);

    AddRun(QStringLiteral("2024/04/01 08:00:00 A-Z 25"));
    AddRun(QStringLiteral("2024/05/01 08:00:00 A-Z 20"));
    QCOMPARE(BestDate(best), date);
    // The line of names and the two runs: the table is still there and complete, also after the
    // row that tries to drop it.
    QCOMPARE(AllRows().size(), 3);
}

void tst_RecordStore::getResultValue_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");

    const QString day = QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42");
    QTest::newRow("last column") << DayHeader << day << "sec"
                                 << "42";
    QTest::newRow("first column") << DayHeader << day << "ymd"
                                  << "2024/05/07";
    QTest::newRow("empty row, no splitting") << DayHeader << ""
                                             << "target"
                                             << "";
    // The row splits into "", "" and "z". If empty parts were skipped, "z" would move to the first
    // place and column c would find nothing.
    QTest::newRow("empty fields keep their places") << "a\tb\tc"
                                                    << "\t\tz"
                                                    << "c"
                                                    << "z";
    QTest::newRow("empty last field") << "a\tb\tc"
                                      << "1\t2\t"
                                      << "c"
                                      << "";
    QTest::newRow("the first of two equal names") << "n\tn"
                                                  << "1\t2"
                                                  << "n"
                                                  << "1";
    // A field missing from the row gives an empty value, not an error. A column name missing from
    // the header is an error, as failures() shows.
    QTest::newRow("row shorter than the names") << "a\tb"
                                                << "1"
                                                << "b"
                                                << "";
    QTest::newRow("Japanese name") << "日付\t回数"
                                   << "今日\t3"
                                   << "回数"
                                   << "3";
}

void tst_RecordStore::getResultValue()
{
    QFETCH(QString, header);
    QFETCH(QString, row);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QString got;
    // Index 1 is the first row of data, since element 0 holds the names.
    QVERIFY(GetResultValue({ header, row }, 1, column, got).ok());
    QCOMPARE(got, value);
}

// What the window shows, and ends the program with, when a question or a run fails.
void tst_RecordStore::failures_data()
{
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");

    QTest::newRow("no column of that name: case counts")
        << true << "resultvalue Sec"
        << QStringLiteral("Error!\r\n  Cannot find col[Sec]\r\n  cols=[ymd\thns\ttarget\tsec]");
    QTest::newRow("no column at all") << true << "resultvalue-empty cnt"
                                      << QStringLiteral("Error!\r\n  Cannot find col[cnt]\r\n  cols=[]");
    // A failed question and a failed run word their errors differently: the question's starts with
    // the return code, the run's with the name of the function that failed. Both contain the whole
    // statement and end with SQLite's own message.
    QTest::newRow("question on a database without t_learn")
        << false << "first"
        << QStringLiteral("Returned 21:Library used incorrectly\r\n") + FirstRecordDateSql()
            + QStringLiteral("\r\nDBファイルを閉じました\r\nSQLite: no such table: t_learn\r\n");
    QTest::newRow("run into a database without t_learn")
        << false << "run A-Z"
        << QStringLiteral("Err:SQLite3 NonQueryFunc\r\nSQL error or missing database\r\n")
            + AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42) + CrLf
            + QStringLiteral("SQLite: no such table: t_learn\r\n");
    QTest::newRow("run the table refuses") << true << "run X-Y"
                                           << QStringLiteral("Err:SQLite3 NonQueryFunc\r\n想定外\r\n")
            + AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("X-Y"), 42) + CrLf
            + QStringLiteral("SQLite: CHECK constraint failed: target in ('A-P', 'Q-Z', 'A-Z')\r\n");
}

void tst_RecordStore::failures()
{
    QFETCH(bool, withTable);
    QFETCH(QString, what);
    QFETCH(QString, message);

    if (!withTable)
        QVERIFY(Exec({ QStringLiteral("drop table t_learn") }));
    // Taken after the table has been dropped, so that the drop does not count as a change made by
    // the failing call.
    const QByteArray before = FileBytes(m_db);
    // The first word chooses the call and the second is its argument: "run X-Y" stores a run of
    // the drill X-Y. "first" has no second word, and its branch reads none.
    const QStringList words = what.split(u' ');
    QString value;
    Outcome outcome;
    if (words[0] == u"resultvalue")
        outcome = GetResultValue({ DayHeader, QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42") }, 1, words[1], value);
    else if (words[0] == u"resultvalue-empty")
        outcome = GetResultValue({ QString(), QString() }, 1, words[1], value);
    else if (words[0] == u"first")
        outcome = GetFirstRecordDate(value);
    else
        outcome = StorePracticeRuns({ DrillRun(Local(2024, 5, 7, 9, 5, 3), words[1], 42) });
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.errorText, message);
    // Closed first, so that the bytes compared are what the connection finally left on the disk.
    ClosePracticeDb();
    QCOMPARE(FileBytes(m_db), before);
}

void tst_RecordStore::readOnlyDatabase()
{
    // Root writes through any file mode, so the child gives up root before it opens the file.
    ClosePracticeDb();
    QVERIFY(QFile::setPermissions(m_db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A temporary folder is open to its owner alone, so a child running as nobody could not even
    // reach the file. Others may now read and enter the folder but not write in it.
    QVERIFY(QFile::setPermissions(
        m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const QByteArray before = FileBytes(m_db);

    const ChildResult child = RunChild({ QStringLiteral("storerun"), QStringLiteral("--as-nobody"), m_db,
        QStringLiteral("A-Z"), QStringLiteral("42") });
    if (child.exitCode == ChildCannotDropRoot)
        QSKIP("running as root without the right to become nobody: the file cannot be made unwritable");
    QVERIFY(!child.crashed);
    // The child ends with 0 although the run was refused; the failure is told by its output, not
    // by its exit code.
    QCOMPARE(child.exitCode, 0);
    QVERIFY2(child.out.startsWith(QStringLiteral("opened\nerror: Err:SQLite3 NonQueryFunc\r\n想定外\r\n")
                 + AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42) + CrLf
                 + QStringLiteral("SQLite: attempt to write a readonly database")),
        qPrintable(child.out));
    QCOMPARE(FileBytes(m_db), before);
}

void tst_RecordStore::lockedWrite_data()
{
    QTest::addColumn<QString>("lock");
    // How long this process keeps the lock once the writer has opened the database; -1 keeps it
    // until the writer has ended.
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("stored");

    // An immediate lock is met writing the row, an exclusive one already reading the schema.
    QTest::newRow("short immediate lock") << "begin immediate" << 500 << true;
    QTest::newRow("short exclusive lock") << "begin exclusive" << 500 << true;
    QTest::newRow("long immediate lock") << "begin immediate" << -1 << false;
    QTest::newRow("long exclusive lock") << "begin exclusive" << -1 << false;
}

void tst_RecordStore::lockedWrite()
{
    QFETCH(QString, lock);
    QFETCH(int, holdMs);
    QFETCH(bool, stored);

    const QByteArray before = FileBytes(m_db);
    // The lock is taken on this process's own connection, so that connection must stay open until
    // the commit below lets it go.
    QVERIFY(Exec({ lock }));
    QProcess writer;
    writer.start(StoreChild, { QStringLiteral("storerun"), m_db, QStringLiteral("A-Z"), QStringLiteral("42") });
    QByteArray seen;
    // Waiting for this line starts the holding time when the writer is ready, and not while its
    // process is still starting.
    QVERIFY(WaitForLine(writer, "opened", seen));
    // A long lock is held until the writer has given up.
    if (holdMs >= 0)
        QThread::msleep(static_cast<unsigned long>(holdMs));
    else
        QVERIFY(writer.waitForFinished(30000));
    QVERIFY(writer.state() != QProcess::NotRunning || holdMs < 0);
    QVERIFY(Exec({ QStringLiteral("commit") }));
    ChildResult child = Finish(writer);
    // WaitForLine() has already taken the first output out of the pipe; it is put back in front so
    // that the whole text can be compared.
    child.out.prepend(QString::fromUtf8(seen));

    QVERIFY(!child.crashed);
    if (stored) {
        QCOMPARE(child.exitCode, 0);
        QCOMPARE(child.out, QStringLiteral("opened\nstored\n"));
        QCOMPARE(AllRows(), QStringList({ DayHeader, QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42") }));
    } else {
        QCOMPARE(child.exitCode, 0);
        // The lock has a short message of its own, without the statement or SQLite's text that
        // other failed writes carry.
        QCOMPARE(child.out, QStringLiteral("opened\nerror: The database file is locked\n"));
        ClosePracticeDb();
        QCOMPARE(FileBytes(m_db), before);
    }
}

// A write that meets another program's lock tries again after a pause that runs the lock-wait action
// (where the program repaints its windows) and handles no event: neither a timer nor a queued call of the windows can
// reach the records in the middle of it.
void tst_RecordStore::writeWaitsOutALockWithoutEvents()
{
    QProcess locker;
    locker.start(StoreChild, { QStringLiteral("lock"), m_db, QStringLiteral("600") });
    QByteArray seen;
    // Without this wait the write could come before the lock and succeed at the first try.
    QVERIFY(WaitForLine(locker, "locked", seen));

    int handled = 0;
    // Two timers and a queued call are now due, and any turn of the event loop during the write
    // would run them.
    QTimer::singleShot(0, this, [&handled] { ++handled; });
    QTimer::singleShot(1, this, [&handled] { ++handled; });
    QMetaObject::invokeMethod(
        this, [&handled] { ++handled; }, Qt::QueuedConnection);
    int pauses = 0;
    // The action refers to a local variable, so it must be taken away again before this function
    // returns. No check stands between here and the reset, because a failing one would return
    // early.
    SetRecordsLockWait([&pauses] { ++pauses; });
    int tries = 0;
    const Outcome written = RetryWhileLocked([&] {
        ++tries;
        // A handled event turns the next try into a failure that is not a lock, so the test
        // reports it and not a successful write.
        return handled > 0 ? Outcome::failure(Fault::Other, QStringLiteral("handled during the write"))
                           : SQLite3Run(QStringLiteral("insert into t_setting(name, value) values('probe', '1')"));
    });
    SetRecordsLockWait({});
    QCOMPARE(Finish(locker).exitCode, 0);

    QVERIFY2(written.ok(), qPrintable(written.errorText));
    QVERIFY2(tries > 1, "the lock was not met");
    // A pause lies between two tries, with none before the first or after the last: four tries
    // make three pauses.
    QCOMPARE(pauses, tries - 1);
    // This check runs the event loop, and the three events arrive now: they were held back, not
    // lost.
    QTRY_COMPARE(handled, 3);
}

void tst_RecordStore::killedWhileStoring()
{
    // Different counts make the kill fall at different points of the writer's work.
    for (const int stopAfter : { 40, 173, 311 }) {
        ClosePracticeDb();
        // Every round has a file name of its own, so a journal left by one killed writer cannot be
        // taken for that of the next database.
        m_db = CopyShippedDb(*m_dir, QStringLiteral("killed%1.sqlite3").arg(stopAfter));
        QProcess writer;
        // Far more runs than the largest count waited for, so the writer is still storing when it
        // is killed.
        writer.start(StoreChild, { QStringLiteral("fill"), m_db, QStringLiteral("100000") });
        QByteArray seen;
        QVERIFY(WaitForLine(writer, QByteArray::number(stopAfter), seen));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        // The next connection rolls back whatever the killed one left half-done.
        QVERIFY(Open(m_db));
        QCOMPARE(Query(QStringLiteral("pragma integrity_check")),
            QStringList({ QStringLiteral("integrity_check"), QStringLiteral("ok") }));
        const QStringList rows = AllRows();
        // At least that many, not exactly: the writer goes on between printing the count and being
        // killed. A run it has reported must have survived.
        QVERIFY2(rows.size() - 1 >= stopAfter, qPrintable(QString::number(rows.size())));
        static const QString targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };
        // Run i lies i seconds after 09:05:03, with the drills in turn and the seconds i % 100.
        // Run 40 is therefore 09:05:43, Q-Z, 40. A lost, doubled or half-written run would break
        // the sequence from there on.
        for (int i = 0; i < rows.size() - 1; ++i) {
            const QDateTime moment = Local(2024, 5, 7, 9, 5, 3).addSecs(i);
            const QString expected = QLocale::c().toString(moment, u"yyyy/MM/dd\tHH:mm:ss\t") + targets[i % 3] + u'\t'
                + QString::number(i % 100);
            QCOMPARE(rows.at(i + 1), expected);
        }
    }
}

// The run of a drill comes back with what went wrong, and nothing of it is stored.
void tst_RecordStore::storeRunReturnsTheCause_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer");

    const QString insert = AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Z"), 42);
    // "<db>" holds the place of the path, which is not known yet while the rows are being built.
    QTest::newRow("stored") << QStringList { "storerun", "<db>", "A-Z", "42" } << "stored";
    QTest::newRow("refused by the table") << QStringList { "storerun", "<db>", "A-Y", "42" }
                                          << QStringLiteral("error: Err:SQLite3 NonQueryFunc\r\n想定外\r\n")
            + AddPracticeRecordSql(Local(2024, 5, 7, 9, 5, 3), QStringLiteral("A-Y"), 42)
            + QStringLiteral("\r\nSQLite: CHECK constraint failed: target in ('A-P', 'Q-Z', 'A-Z')\r\n");
    // The journal outgrows the limit: the disk is as good as full.
    QTest::newRow("disk full") << QStringList { "storerun", "--fsize", "2048", "<db>", "A-Z", "42" }
                               << QStringLiteral("error: Err:SQLite3 NonQueryFunc\r\n想定外\r\n") + insert
            + QStringLiteral("\r\nSQLite: disk I/O error\r\n");
}

void tst_RecordStore::storeRunReturnsTheCause()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);

    // The child has to be the only one using the file, and the check below must read what is on
    // the disk through a new connection.
    ClosePracticeDb();
    arguments.replaceInStrings(QStringLiteral("<db>"), m_db);
    const ChildResult child = RunChild(arguments);
    QVERIFY(!child.crashed);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.out, QStringLiteral("opened\n") + answer + u'\n');
    QVERIFY(Open(m_db));
    // The line of names and one run make 2; an empty table gives the single empty element.
    QCOMPARE(AllRows().size(), answer == u"stored" ? 2 : 1);
    // After the failed write the file must still be sound, not just without the run.
    QCOMPARE(Query(QStringLiteral("pragma integrity_check")),
        QStringList({ QStringLiteral("integrity_check"), QStringLiteral("ok") }));
}

// The side file's runs are stored at start-up in one transaction and the file removed after the
// commit: a kill at any moment leaves all of them or none, and the next start completes the work
// without storing any run twice.
void tst_RecordStore::killedWhileStoringTheSideFile()
{
    PendingRuns runs;
    for (int i = 0; i < 3; ++i)
        runs.runs.append(DrillRun(Local(2024, 5, 7, 9, 5, 3 + 10 * i), QStringLiteral("A-P"), 4 + i));
    // Worked out once for all rounds. It stays right because every new copy has the same name as
    // the one before.
    const QString side = PendingRunsPath(m_db);
    for (int attempt = 0; attempt < 40; ++attempt) {
        ClosePracticeDb();
        // The previous round's database already holds the three runs, so it makes way for an empty
        // copy under the same name.
        QFile::remove(m_db);
        m_db = CopyShippedDb(*m_dir);
        QVERIFY(WritePendingRuns(side, runs).ok());

        QProcess child;
        child.start(StoreChild, { QStringLiteral("pending"), m_db });
        QByteArray seen;
        // Counting from this line leaves the start of the process out of the delay, which would
        // otherwise swallow the small steps between the rounds.
        QVERIFY(WaitForLine(child, "opened", seen));
        // Kills spread over the few milliseconds the storing takes, and past its end.
        QThread::usleep(static_cast<unsigned long>(attempt) * 200);
        child.kill();
        QVERIFY(child.waitForFinished());

        QVERIFY(Open(m_db));
        QCOMPARE(Query(QStringLiteral("pragma integrity_check")),
            QStringList({ QStringLiteral("integrity_check"), QStringLiteral("ok") }));
        const qsizetype stored = AllRows().size() - 1;
        // One or two runs would mean that they were not stored in a single transaction.
        QVERIFY2(stored == 0 || stored == 3, qPrintable(QString::number(stored)));
        // The file goes only after the commit.
        QVERIFY(QFile::exists(side) || stored == 3);
        // Closed so that the second child works on the file alone, as a real next start would.
        ClosePracticeDb();

        const ChildResult next = RunChild({ QStringLiteral("pending"), m_db });
        // The answer is the same whether the first child stored nothing, stored everything but
        // left the file, or finished completely.
        QCOMPARE(next.out, QStringLiteral("opened\nstored\n"));
        QVERIFY(Open(m_db));
        // Exactly three rows: if the first child was killed between the commit and the removal,
        // the second found a file whose runs were already stored and must not have added them
        // again.
        QCOMPARE(AllRows(),
            QStringList({ DayHeader, QStringLiteral("2024/05/07\t09:05:03\tA-P\t4"),
                QStringLiteral("2024/05/07\t09:05:13\tA-P\t5"), QStringLiteral("2024/05/07\t09:05:23\tA-P\t6") }));
        QVERIFY(!QFile::exists(side));
    }
}

// No window is needed, but the timers and queued calls above need an application object with an
// event loop, which this main provides without a display.
QTEST_GUILESS_MAIN(tst_RecordStore)
#include "tst_recordstore.moc"
