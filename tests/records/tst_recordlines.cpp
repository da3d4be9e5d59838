// Tests of the records window's line formats and week number.
#include "daytext.h"
#include "recordlines.h"

#include <QTest>

using namespace keyflow;

namespace {
// Ideographic space U+3000, which the summary lines carry between label and value; an ordinary
// space there would fail the comparison.
const QString Ideo(u'\u3000');
// First entry of the rows given to FormatDayRows: the column names, parted by tabs as the values
// below them are.
const QString Header = QStringLiteral("ymd\thns\ttarget\tsec");
} // namespace

// Checks text functions by tables: Qt Test runs a slot ending in _data first, then the slot of the
// same name once for each row it added. QFETCH finds a column by its name and type, so both must
// agree with addColumn in the partner slot. The rows hold given texts and numbers, so no database
// is opened and no state passes from one slot to the next.
class TestRecordLines : public QObject {
    Q_OBJECT
private slots:
    void dayHeading_data();
    void dayHeading();
    void storedDayHeading_data();
    void storedDayHeading();
    void formatDayRows_data();
    void formatDayRows();
    void missingColumnEnds_data();
    void missingColumnEnds();
    void summaryLines_data();
    void summaryLines();
    void lastDayIndex_data();
    void lastDayIndex();
    void steppedWeekText_data();
    void steppedWeekText();
};

// 5 to 11 May 2024 run from Sunday to Saturday, so a weekday table that is shifted or has two
// names swapped fails in a row that names the day.
void TestRecordLines::dayHeading_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Sunday") << QDate(2024, 5, 5) << QStringLiteral("2024/05/05(日)");
    QTest::newRow("Monday") << QDate(2024, 5, 6) << QStringLiteral("2024/05/06(月)");
    QTest::newRow("Tuesday") << QDate(2024, 5, 7) << QStringLiteral("2024/05/07(火)");
    QTest::newRow("Wednesday") << QDate(2024, 5, 8) << QStringLiteral("2024/05/08(水)");
    QTest::newRow("Thursday") << QDate(2024, 5, 9) << QStringLiteral("2024/05/09(木)");
    QTest::newRow("Friday") << QDate(2024, 5, 10) << QStringLiteral("2024/05/10(金)");
    QTest::newRow("Saturday") << QDate(2024, 5, 11) << QStringLiteral("2024/05/11(土)");
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QStringLiteral("2024/02/29(木)");
    QTest::newRow("new year, padded") << QDate(2025, 1, 1) << QStringLiteral("2025/01/01(水)");
}

void TestRecordLines::dayHeading()
{
    QFETCH(QDate, day);
    QFETCH(QString, heading);
    QCOMPARE(DayHeading(day), heading);
    // The heading's first ten characters are the date, as in 2024/05/05, so YmdText is held to the
    // same zero padding without a column of its own.
    QCOMPARE(YmdText(day), heading.left(10));
}

void TestRecordLines::storedDayHeading_data()
{
    QTest::addColumn<QString>("ymd");
    QTest::addColumn<QString>("heading");
    QTest::newRow("stored date") << QStringLiteral("2024/05/01") << QStringLiteral("2024/05/01(水)");
    // A hand-edited database may hold anything; it is shown, never a reason to fail.
    QTest::newRow("no date") << QStringLiteral("yesterday") << QStringLiteral("yesterday");
    // 2023 has no 29 February: the text comes back as it is, with no weekday, and isn't moved on
    // to 1 March.
    QTest::newRow("impossible date") << QStringLiteral("2023/02/29") << QStringLiteral("2023/02/29");
    QTest::newRow("empty") << QString() << QString();
}

void TestRecordLines::storedDayHeading()
{
    QFETCH(QString, ymd);
    QFETCH(QString, heading);
    QCOMPARE(DayHeading(ymd), heading);
}

// The result has one line for each entry of the rows, and the entry of column names becomes an
// empty line. That is why the expected lists begin with an empty text.
void TestRecordLines::formatDayRows_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("lines");
    const QString pad(14, u' ');
    // A single empty entry holds no column names, yet it gives one empty line and no
    // missing-column error.
    QTest::newRow("no run") << QStringList { QString() } << QStringList { QString() };
    // Seconds take three cells, aligned right: 7 gets two spaces before it, and 1234 keeps its
    // first three characters, 123.
    QTest::newRow("seconds padded and cut, order kept")
        << QStringList { Header, QStringLiteral("2024/05/07\t09:05:03\tA-Z\t42"),
               QStringLiteral("2024/05/07\t09:30:00\tA-P\t7"), QStringLiteral("2024/05/07\t12:00:00\tQ-Z\t1234"),
               QStringLiteral("2024/05/07\t18:00:00\tA-Z\t0") }
        << QStringList { QString(), pad + QStringLiteral("09:05:03 A-Z  42秒"),
               pad + QStringLiteral("09:30:00 A-P   7秒"), pad + QStringLiteral("12:00:00 Q-Z 123秒"),
               pad + QStringLiteral("18:00:00 A-Z   0秒") };
    // The columns stand in reverse here, so values taken by fixed position would put the seconds
    // where the time belongs.
    QTest::newRow("columns found by name")
        << QStringList { QStringLiteral("sec\ttarget\thns\tymd"), QStringLiteral("100\tQ-Z\t23:59:59\t2024/05/07") }
        << QStringList { QString(), pad + QStringLiteral("23:59:59 Q-Z 100秒") };
    // Fields the row lacks count as empty. The five spaces are the one after the time, the one
    // after the empty target, and three for the empty seconds.
    QTest::newRow("short row") << QStringList { Header, QStringLiteral("2024/05/07\t08:00:00") }
                               << QStringList { QString(), pad + QStringLiteral("08:00:00     秒") };
    QTest::newRow("empty row") << QStringList { Header, QString() }
                               << QStringList { QString(), pad + QStringLiteral("     秒") };
    // The tab at the end leaves an empty last field; its three cells stay blank and are not filled
    // with 0.
    QTest::newRow("null seconds") << QStringList { Header, QStringLiteral("2024/05/07\t08:00:00\tA-Z\t") }
                                  << QStringList { QString(), pad + QStringLiteral("08:00:00 A-Z    秒") };
}

void TestRecordLines::formatDayRows()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, lines);
    // The list starts with a line in it to show that FormatDayRows replaces what it is given; were
    // the lines appended, the comparison would fail.
    QStringList formatted { QStringLiteral("left over from the day before") };
    QVERIFY(FormatDayRows(rows, formatted).ok());
    QCOMPARE(formatted, lines);
}

void TestRecordLines::missingColumnEnds_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("missing");
    QTest::newRow("no sec") << QStringLiteral("ymd\thns\ttarget") << QStringLiteral("sec");
    // HNS doesn't stand in for hns, so the lookup fails although the number of columns is right.
    QTest::newRow("names are case-sensitive") << QStringLiteral("ymd\tHNS\ttarget\tsec") << QStringLiteral("hns");
}

// Rows without a column the lines need fail as the store's lookup does; the window shows it and ends.
void TestRecordLines::missingColumnEnds()
{
    QFETCH(QString, header);
    QFETCH(QString, missing);
    QStringList lines;
    const Outcome outcome = FormatDayRows({ header, QStringLiteral("2024/05/07\t09:00:00\tA-Z\t30") }, lines);
    // The whole message is compared, with its CR LF breaks and the tabs within the quoted column
    // names.
    QCOMPARE(outcome.errorText,
        QStringLiteral("Error!\r\n  Cannot find col[") + missing + QStringLiteral("]\r\n  cols=[") + header
            + QStringLiteral("]"));
}

// The functions are called here, while the table is filled; summaryLines() then merely compares
// two finished texts.
void TestRecordLines::summaryLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first date") << FirstDateLine(QStringLiteral("2024/05/01"))
                                << QStringLiteral("最初の記録日付") + Ideo + QStringLiteral("2024/05/01(水)");
    QTest::newRow("count") << CountLine(QStringLiteral("A-P"), QStringLiteral("3"))
                           << QStringLiteral("A-Pの記録回数") + Ideo + QStringLiteral("   3回");
    QTest::newRow("count of 0") << CountLine(QStringLiteral("A-Z"), QStringLiteral("0"))
                                << QStringLiteral("A-Zの記録回数") + Ideo + QStringLiteral("   0回");
    QTest::newRow("four-digit count") << CountLine(QStringLiteral("Q-Z"), QStringLiteral("1234"))
                                      << QStringLiteral("Q-Zの記録回数") + Ideo + QStringLiteral("1234回");
    // Counts have four cells: 3 is padded on the left, and 12345 is cut to its first four digits,
    // which reads as 1234.
    QTest::newRow("five-digit count cut") << CountLine(QStringLiteral("Q-Z"), QStringLiteral("12345"))
                                          << QStringLiteral("Q-Zの記録回数") + Ideo + QStringLiteral("1234回");
    // Seconds have three cells, so 20 gets one space before it and 4 gets two.
    QTest::newRow("best time") << BestTimeLine(QStringLiteral("20"), QStringLiteral("2024/05/03"))
                               << QStringLiteral("A-Zの最短記録") + Ideo + QStringLiteral(" 20秒 2024/05/03(金)");
    QTest::newRow("best time of one digit")
        << BestTimeLine(QStringLiteral("4"), QStringLiteral("2024/05/05"))
        << QStringLiteral("A-Zの最短記録") + Ideo + QStringLiteral("  4秒 2024/05/05(日)");
    QTest::newRow("no records") << NoRecordsLine() << QStringLiteral("記録はまだありません");
}

void TestRecordLines::summaryLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
}

// The expected values are the index of the last day listed, counting today as 0: weeks times 7,
// less 1, then rounded. -1 means that no day is listed.
void TestRecordLines::lastDayIndex_data()
{
    QTest::addColumn<QString>("weekText");
    QTest::addColumn<int>("last");
    QTest::newRow("one week") << QStringLiteral("1") << 6;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 48;
    QTest::newRow("zero") << QStringLiteral("0") << -1;
    QTest::newRow("negative") << QStringLiteral("-2") << -1;
    // 1.5 * 7 - 1 = 9.5, which rounds to 10. Rounding 10.5 before taking off the 1 would give 9 or
    // 10 by the rule used, so the order of the steps matters.
    QTest::newRow("fraction") << QStringLiteral("1.5") << 10;
    // 0.5 * 7 - 1 = 2.5 goes to the even 2; rounding halves up would give 3.
    QTest::newRow("half goes to even") << QStringLiteral("0.5") << 2;
    // 0.1 * 7 - 1 = -0.3 rounds to 0, so today is still listed.
    QTest::newRow("small fraction lists today") << QStringLiteral("0.1") << 0;
    // The largest index is 5200 * 7 - 1 = 36399. Larger finite numbers are held there, even those
    // too big for an integer type.
    QTest::newRow("bound") << QStringLiteral("5200") << 36399;
    QTest::newRow("above the bound") << QStringLiteral("5201") << 36399;
    QTest::newRow("beyond any integer") << QStringLiteral("99999999999999999999999") << 36399;
    QTest::newRow("huge exponent") << QStringLiteral("1e300") << 36399;
    // Unreadable text lists no day here, whereas GraphLastDayIndex takes the same text as one week
    // and gives 6.
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("letters") << QStringLiteral("abc") << -1;
    QTest::newRow("full-width digit") << QStringLiteral("１") << -1;
    QTest::newRow("infinity") << QStringLiteral("inf") << -1;
    QTest::newRow("not a number") << QStringLiteral("nan") << -1;
}

void TestRecordLines::lastDayIndex()
{
    QFETCH(QString, weekText);
    QFETCH(int, last);
    QCOMPARE(LastDayIndex(weekText), last);
}

// Index 0 steps down and the other indexes tried, 1 and 7, step up. Text that isn't made of plain
// digits alone comes back unchanged.
void TestRecordLines::steppedWeekText_data()
{
    QTest::addColumn<QString>("weekText");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("< stops at 1") << QStringLiteral("1") << 0 << QStringLiteral("1");
    QTest::newRow("< leaves 0") << QStringLiteral("0") << 0 << QStringLiteral("0");
    // With no step to take, the text isn't rewritten and keeps its zeros, while 007 below is
    // stepped and becomes a plain 6.
    QTest::newRow("< leaves padded 1") << QStringLiteral("001") << 0 << QStringLiteral("001");
    QTest::newRow("< from 2") << QStringLiteral("2") << 0 << QStringLiteral("1");
    QTest::newRow("< drops zeros") << QStringLiteral("007") << 0 << QStringLiteral("6");
    QTest::newRow("> from 1") << QStringLiteral("1") << 1 << QStringLiteral("2");
    QTest::newRow("> from 0") << QStringLiteral("0") << 1 << QStringLiteral("1");
    QTest::newRow("> drops zeros") << QStringLiteral("007") << 1 << QStringLiteral("8");
    QTest::newRow("> below the bound") << QStringLiteral("5199") << 1 << QStringLiteral("5200");
    QTest::newRow("> stops at the bound") << QStringLiteral("5200") << 1 << QStringLiteral("5200");
    QTest::newRow("< at the bound") << QStringLiteral("5200") << 0 << QStringLiteral("5199");
    QTest::newRow("> beyond int") << QStringLiteral("99999999999") << 1 << QStringLiteral("5200");
    // The number is brought down to 5200 before the step, hence 5199.
    QTest::newRow("< beyond int") << QStringLiteral("99999999999") << 0 << QStringLiteral("5199");
    QTest::newRow("other element raises") << QStringLiteral("3") << 7 << QStringLiteral("4");
    // LastDayIndex accepts a fraction, but stepping leaves it alone.
    QTest::newRow("> fraction") << QStringLiteral("1.5") << 1 << QStringLiteral("1.5");
    QTest::newRow("< negative") << QStringLiteral("-2") << 0 << QStringLiteral("-2");
    QTest::newRow("> empty") << QString() << 1 << QString();
    QTest::newRow("< letters") << QStringLiteral("abc") << 0 << QStringLiteral("abc");
    QTest::newRow("> full-width digit") << QStringLiteral("１") << 1 << QStringLiteral("１");
    QTest::newRow("> space first") << QStringLiteral(" 2") << 1 << QStringLiteral(" 2");
}

void TestRecordLines::steppedWeekText()
{
    QFETCH(QString, weekText);
    QFETCH(int, index);
    QFETCH(QString, stepped);
    QCOMPARE(SteppedWeekText(weekText, index), stepped);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecordLines)
#include "tst_recordlines.moc"
