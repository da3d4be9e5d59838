// Tests of reading a day's runs a page at a time.
#include "daysummary.h"
#include "daytext.h"
#include "recordlines.h"
#include "recordpages.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace keyflow;

Q_DECLARE_METATYPE(keyflow::PageStart)

namespace {

void Run(const QString& sql)
{
    const Outcome outcome = SQLite3Run(sql);
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
}

// Rows written straight into t_learn, as another program may write them, and the summaries made
// anew from them.
void Insert(const QString& sql)
{
    Run(sql);
    const Outcome outcome = RebuildDaySummaries();
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText));
}

// The run lines of query result rows, without the empty element 0.
QStringList Lines(const QStringList& rows)
{
    QStringList lines;
    if (!FormatDayRows(rows, lines).ok())
        return { QStringLiteral("no lines") };
    return lines.mid(1);
}

} // namespace

class TestRecordPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void statementTexts();
    void textsFromTheDatabaseStayLiterals();
    void dayCounts_data();
    void dayCounts();
    void pages_data();
    void pages();
    void unreadablePageEnds();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecordPages::initTestCase()
{
    QVERIFY(LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok());
}

void TestRecordPages::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString path = test::CopyShippedDb(*m_dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(test::Open(path));
    // Twelve runs of one day, three to a second, stored out of time order; one run the day before.
    Insert(QStringLiteral("insert into t_learn\r\n"
                          "with recursive n(i) as (select 0 union all select i + 1 from n where i < 11)\r\n"
                          "select '2024/05/07', '10:00:0' || ((i * 5) % 12 / 3), 'A-Z', i from n"));
    Insert(QStringLiteral("insert into t_learn values('2024/05/06', '23:00:00', 'A-P', 9)"));
}

void TestRecordPages::cleanup()
{
    ClosePracticeDb();
    m_dir.reset();
}

void TestRecordPages::statementTexts()
{
    const QString head = QStringLiteral("select ymd\r\n      ,hns\r\n      ,target\r\n      ,sec\r\n"
                                        "      ,rowid as rid\r\nfrom   t_learn\r\nwhere  ymd = '2024/05/07'\r\n");
    QCOMPARE(DayRecordsPageSql(QStringLiteral("2024/05/07"), PageStart { PageStart::At, 256, {}, {} }, 128),
        head + QStringLiteral("order by\r\n       hns, rowid\r\nlimit  128\r\noffset 256\r\n"));
    QCOMPARE(DayRecordsPageSql(
                 QStringLiteral("2024/05/07"), PageStart { PageStart::Before, 0, QStringLiteral("10:00:01"), "17" }, 5),
        head
            + QStringLiteral("  and  (hns, rowid) < ('10:00:01', 17)\r\norder by\r\n       hns desc, rowid desc\r\n"
                             "limit  5\r\n"));
}

// A time read back from the database, or a row id, can never change what a statement does.
void TestRecordPages::textsFromTheDatabaseStayLiterals()
{
    const QString sql = DayRecordsPageSql(QStringLiteral("2024/05/07"),
        PageStart { PageStart::After, 0, QStringLiteral("x') or ('1' = '1"), QStringLiteral("0 or 1") }, 128);
    QVERIFY2(sql.contains(QStringLiteral("('x'') or (''1'' = ''1', -1)")), qPrintable(sql));
    QStringList rows;
    QVERIFY(GetDayRecordsPage(QStringLiteral("2024/05/07"),
        PageStart { PageStart::After, 0, QStringLiteral("10:00:03' or '1' = '1"), QStringLiteral("1") }, 128, rows)
                .ok());
    QCOMPARE(rows, QStringList { QString() });
}

void TestRecordPages::dayCounts_data()
{
    QTest::addColumn<QStringList>("period"); // the first and the last day
    QTest::addColumn<QStringList>("counts");
    QTest::newRow("every day") << QStringList { "2024/04/25", "2024/05/07" }
                               << QStringList { "2024/04/30 2", "2024/05/06 1", "2024/05/07 12" };
    QTest::newRow("across a month's end, from its first day")
        << QStringList { "2024/04/30", "2024/05/06" } << QStringList { "2024/04/30 2", "2024/05/06 1" };
    QTest::newRow("one day") << QStringList { "2024/05/07", "2024/05/07" } << QStringList { "2024/05/07 12" };
    QTest::newRow("no run") << QStringList { "2024/05/08", "2024/06/01" } << QStringList {};
    QTest::newRow("before the first run") << QStringList { "1990/01/01", "2024/01/14" } << QStringList {};
    // A stored text that is no date counts for no day.
    QTest::newRow("months") << QStringList { "2024/01/01", "2024/05/07" }
                            << QStringList { "2024/01/15 1", "2024/04/30 2", "2024/05/06 1", "2024/05/07 12" };
    QTest::newRow("the period's first day")
        << QStringList { "2024/01/15", "2024/02/01" } << QStringList { "2024/01/15 1" };
}

void TestRecordPages::dayCounts()
{
    QFETCH(QStringList, period);
    QFETCH(QStringList, counts);
    // A stored day text that is no date belongs to no listed day.
    Insert(QStringLiteral("insert into t_learn values('2024/04/31', '11:00:00', 'Q-Z', 12)"));
    Insert(QStringLiteral("insert into t_learn values('2024/02/30', '11:00:00', 'Q-Z', 12)"));
    Insert(QStringLiteral("insert into t_learn values('2024/01/15', '11:00:00', 'Q-Z', 12)"));
    Insert(QStringLiteral("insert into t_learn values('2024/04/30', '11:00:00', 'Q-Z', 12)"));
    Insert(QStringLiteral("insert into t_learn values('2024/04/30', '12:00:00', 'A-P', 10)"));
    std::vector<DayCount> days;
    QVERIFY(GetDayCounts(ParseYmd(period.at(0)), ParseYmd(period.at(1)), days).ok());
    QStringList got;
    for (const DayCount& day : days)
        got << YmdText(day.day) + u' ' + QString::number(day.runs);
    QCOMPARE(got, counts);
}

void TestRecordPages::pages_data()
{
    QTest::addColumn<PageStart>("start");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("from"); // the first run of the day's query the page holds
    QTest::addColumn<int>("count");

    QTest::newRow("first runs") << PageStart { PageStart::At, 0, {}, {} } << 5 << 0 << 5;
    QTest::newRow("skipped into the day") << PageStart { PageStart::At, 5, {}, {} } << 5 << 5 << 5;
    QTest::newRow("past the last run") << PageStart { PageStart::At, 10, {}, {} } << 5 << 10 << 2;
    QTest::newRow("from the end") << PageStart { PageStart::FromEnd, 2, {}, {} } << 5 << 5 << 5;
    QTest::newRow("the day's last") << PageStart { PageStart::FromEnd, 0, {}, {} } << 2 << 10 << 2;
}

// Every kind of start gives the same runs, in the same order, as the day's own query.
void TestRecordPages::pages()
{
    QFETCH(PageStart, start);
    QFETCH(int, limit);
    QFETCH(int, from);
    QFETCH(int, count);

    // The day's runs in the order the records list shows them: by time, then as they were stored.
    const QStringList all = Lines(test::Query(
        QStringLiteral("select ymd, hns, target, sec from t_learn where ymd = '2024/05/07' order by hns, rowid")));
    QCOMPARE(all.size(), 12);

    QStringList rows;
    QVERIFY(GetDayRecordsPage(QStringLiteral("2024/05/07"), start, limit, rows).ok());
    QCOMPARE(Lines(rows), all.mid(from, count));

    // The pages on either side, found from this one's first and last runs.
    QString firstHns, firstId, lastHns, lastId;
    QVERIFY(GetResultValue(rows, 1, QStringLiteral("hns"), firstHns).ok());
    QVERIFY(GetResultValue(rows, 1, QStringLiteral("rid"), firstId).ok());
    QVERIFY(GetResultValue(rows, count, QStringLiteral("hns"), lastHns).ok());
    QVERIFY(GetResultValue(rows, count, QStringLiteral("rid"), lastId).ok());
    QStringList before;
    QVERIFY(GetDayRecordsPage(
        QStringLiteral("2024/05/07"), PageStart { PageStart::Before, 0, firstHns, firstId }, 3, before)
                .ok());
    QCOMPARE(Lines(before), all.mid(std::max(from - 3, 0), std::min(from, 3)));
    QStringList after;
    QVERIFY(
        GetDayRecordsPage(QStringLiteral("2024/05/07"), PageStart { PageStart::After, 0, lastHns, lastId }, 3, after)
            .ok());
    QCOMPARE(Lines(after), all.mid(from + count, 3));
}

// A page that cannot be read while the list paints shows the store's error and ends the program,
// once the paint is over.
void TestRecordPages::unreadablePageEnds()
{
    Insert(QStringLiteral("insert into t_learn\r\n"
                          "with recursive n(i) as (select 0 union all select i + 1 from n where i < 999)\r\n"
                          "select '2024/05/07', '11:00:00', 'Q-Z', i from n"));
    ClosePracticeDb();
    QProcess child;
    child.start(QStringLiteral(KEYFLOW_RECORDPAGES_CHILD), { m_dir->filePath(QStringLiteral("kf.sqlite3")) });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), QStringLiteral("box[Keyflow]\n"));
    const QString error = QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("Returned 21:Library used incorrectly\r\nselect ymd")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("DBファイルを閉じました")), qPrintable(error));
}

QTEST_MAIN(TestRecordPages)
#include "tst_recordpages.moc"
