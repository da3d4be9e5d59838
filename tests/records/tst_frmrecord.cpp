// Tests of the records window frmRecord as a widget on a real database.
#include "clock.h"
#include "daysummary.h"
#include "fakes.h"
#include "fonts.h"
#include "fontsets.h"
#include "frmrecord.h"
#include "recordlines.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "storefixture.h"
#include "text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace keyflow;

namespace {

// "Today" for the window; it also notes whether the pointer showed the wait cursor when asked.
class FixedClock {
public:
    // The hook runs at a reading of the test clock, so waitCursorSeen gains one entry per reading:
    // its values tell whether the window was busy, its length how often it filled its lists. The
    // lambda holds this, so a copied or moved FixedClock would go on writing into the old object.
    explicit FixedClock(const QDateTime& moment)
        : clock(moment)
    {
        clock.onNow = [this] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // overrideCursor() returns null while no override is set, which is noted as false.
            waitCursorSeen.append(cursor && cursor->shape() == Qt::WaitCursor);
        };
    }
    // Lets a test hand the whole object to frmRecord. The window reads this same clock again at
    // later refills, so declare the FixedClock before the window and let it outlive it.
    operator const Clock&() const { return clock; }
    test::TestClock clock;
    QList<bool> waitCursorSeen;
};

// A week listed from this day runs back to 2024/05/01; the headings and row numbers written out in
// the tests below rest on it.
const QDateTime Tuesday(QDate(2024, 5, 7), QTime(10, 0, 0));
// The ideographic space between label and value in the summary lines. It is as wide as two
// half-width cells, which fixedPitchFont checks.
const QString Ideo(u'\u3000');
// Run lines start with 14 half-width spaces, the width of a heading: "2024/05/07(火)" takes 10
// cells for the date, 1 + 2 + 1 for the bracketed weekday. The time thus begins where the heading
// ends.
const QString Pad(14, u' ');

// The lines a list shows, read from its model as the view reads them.
QStringList items(const QAbstractItemView* list)
{
    // Going through the model serves both lists alike: lstRecord, held here as a plain view, and
    // the QListWidget lstSummary.
    const QAbstractItemModel* model = list->model();
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i)
        texts.append(model->data(model->index(i, 0)).toString());
    return texts;
}

int count(const QAbstractItemView* list)
{
    // Headings and run lines both count as rows, and no line's text is asked for.
    return list->model()->rowCount();
}

// The headings of the given number of days, today first and then backwards; none for 0 days. The
// text comes from DayHeading itself, so comparisons with it prove which days are listed, while the
// literals in emptyTable and headingsAcrossBoundaries prove how a heading is written.
QStringList headingsFrom(const QDate& today, int days)
{
    QStringList headings;
    for (int i = 0; i < days; ++i)
        headings.append(DayHeading(today.addDays(-i)));
    return headings;
}

// Stores one run from its text parts. QVERIFY returns from this helper alone: a failed store marks
// the test as failed, but the calling test runs on.
void addRun(const QString& ymd, const QString& hns, const QString& target, int sec)
{
    QVERIFY(test::StoreRun(QDateTime(QDate::fromString(ymd, QStringLiteral("yyyy/MM/dd")),
                               QTime::fromString(hns, QStringLiteral("hh:mm:ss"))),
        target, sec));
}

// Rows written straight into t_learn, as another program may write them, with the summaries made
// anew from them.
void insertRuns(const QString& sql)
{
    // The rows must be in the table before the rebuild, which derives the summaries from what is
    // stored at that moment.
    QVERIFY(test::Exec({ sql }));
    const Outcome rebuilt = RebuildDaySummaries();
    QVERIFY2(rebuilt.ok(), qPrintable(rebuilt.errorText));
}

} // namespace

// Each test stores its runs first, then builds a FixedClock and a window on it, and compares the
// lines of the two lists. The database is new for each test function and data row, so no test sees
// another's runs. Some slots are also run by name in child processes: whoever renames one must
// change the strings in underFontSet_data too.
class TestFrmRecord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void tabOrder();
    void fixedPitchFont_data();
    void fixedPitchFont();
    void emptyTable();
    void runsListedInTimeOrder();
    void summary_data();
    void summary();
    void fiveDigitCount();
    void weekButtons_data();
    void weekButtons();
    void headingsAcrossBoundaries_data();
    void headingsAcrossBoundaries();
    void closeAndReopen();
    void returnInWeekBox_data();
    void returnInWeekBox();
    void fontsInForce();
    void summaryShowsEveryLine();
    void underFontSet_data();
    void underFontSet();
    void linesReadByPages_data();
    void linesReadByPages();
    void typeToFind();
    void impossibleDayListedNowhere();
    void keysMoveAsInAListBox();
    void deletingARun_data();
    void deletingARun();

private:
    // Owns the folder of the current test's database copy; made in init, removed from disk in
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFrmRecord::initTestCase()
{
    // Done once per process, before init opens the first database.
    QVERIFY(LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok());
}

// Runs before each test function and each data row. The tests write to a copy, so the shipped
// database keeps its contents.
void TestFrmRecord::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString path = test::CopyShippedDb(*m_dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(test::Open(path));
}

void TestFrmRecord::cleanup()
{
    // The database is closed before its folder goes, so that no open connection is left on a
    // deleted file. Qt Test calls cleanup after a failed test as well.
    ClosePracticeDb();
    m_dir.reset();
}

void TestFrmRecord::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    // Geometry is relative to the container: cmdInc_1 at (36, 44) in Frame1, which itself stands
    // at (4, 4), is at (40, 48) in the window.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("pointSize"); // 0: the window's default font

    QTest::newRow("lstRecord") << "lstRecord"
                               << "frmRecord" << QRect(104, 8, 269, 498) << QString() << 9.75;
    QTest::newRow("lstSummary") << "lstSummary"
                                << "frmRecord" << QRect(104, 508, 273, 82) << QString() << 9.75;
    QTest::newRow("cmdClose") << "cmdClose"
                              << "frmRecord" << QRect(376, 8, 65, 28) << "閉じる(&C)" << 0.0;
    QTest::newRow("Frame1") << "Frame1"
                            << "frmRecord" << QRect(4, 4, 93, 69) << "期間" << 0.0;
    QTest::newRow("cmdInc_1") << "cmdInc_1"
                              << "Frame1" << QRect(36, 44, 21, 17) << ">" << 0.0;
    QTest::newRow("cmdInc_0") << "cmdInc_0"
                              << "Frame1" << QRect(12, 44, 21, 17) << "<" << 0.0;
    QTest::newRow("txtWeekNum") << "txtWeekNum"
                                << "Frame1" << QRect(12, 20, 41, 21) << "1" << 12.0;
    QTest::newRow("Label1") << "Label1"
                            << "Frame1" << QRect(56, 24, 29, 13) << "週分" << 0.0;
}

void TestFrmRecord::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(double, pointSize);

    // The window is not shown here, so the sizes checked are those it has straight from its
    // constructor.
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    QCOMPARE(window.windowTitle(), QStringLiteral(" 記録"));
    QCOMPARE(window.size(), QSize(446, 594));

    // findChild searches the whole tree by object name, so a control is found inside Frame1 too;
    // the parent check that follows pins down where it stands.
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), rect);
    // The two lists match none of these casts, so the empty text in their rows is not compared
    // with anything.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        QCOMPARE(box->title(), text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        QCOMPARE(edit->text(), text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    if (pointSize > 0) {
        QCOMPARE(control->font().family(), FontFamily(FontRole::Gothic));
        QCOMPARE(control->font().pointSizeF(), pointSize);
        QVERIFY(!control->font().bold());
    } else {
        // A control without a size of its own must have the very font of the window.
        QCOMPARE(control->font(), window.font());
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(control))
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // The cast gives null for a view that is no QListWidget, and the check is then passed over. A
    // sorted list would put the summary lines in text order instead of the order in which they
    // were added.
    if (auto* list = qobject_cast<QListWidget*>(control))
        QVERIFY(!list->isSortingEnabled());
}

void TestFrmRecord::tabOrder()
{
    // The focus chain is a ring, so the walk starts at lstRecord and ends when it comes back to
    // it. The ring also holds widgets the Tab key does not stop at, such as labels; the policy
    // test leaves them out.
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    auto* start = window.findChild<QWidget*>(QStringLiteral("lstRecord"));
    QStringList order;
    QWidget* w = start;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != start);
    // The graph and export buttons follow the close button, as they stand below it.
    QCOMPARE(order,
        QStringList(
            { "lstRecord", "lstSummary", "cmdClose", "cmdGraph", "cmdExport", "cmdInc_1", "cmdInc_0", "txtWeekNum" }));
}

void TestFrmRecord::fixedPitchFont_data()
{
    QTest::addColumn<double>("pointSize");
    QTest::newRow("lists") << 9.75;
    QTest::newRow("week box") << 12.0;
}

// The columns of both lists line up only if a full-width character is exactly two half-width cells.
// Advances are compared unrounded: at 9.75 pt a half-width cell is 6.5 pixels wide.
void TestFrmRecord::fixedPitchFont()
{
    QFETCH(double, pointSize);
    const QFont font = JapaneseFont(FontRole::Gothic, pointSize);
    // QFontInfo names the font really found. If the family were not installed, Qt would quietly
    // use another one, and the widths measured below would belong to that font.
    QCOMPARE(QFontInfo(font).family(), FontFamily(FontRole::Gothic));
    const QFontMetricsF metrics(font);
    const qreal cell = metrics.horizontalAdvance(QStringLiteral("A"));
    QVERIFY(cell > 0);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("記")), 2 * cell);
    QCOMPARE(metrics.horizontalAdvance(Ideo), 2 * cell);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1")), cell);
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral(" ")), cell);
    for (const QString& line : { CountLine(QStringLiteral("A-P"), QStringLiteral("3")),
             BestTimeLine(QStringLiteral("20"), QStringLiteral("2024/05/03")),
             FirstDateLine(QStringLiteral("2024/05/01")) }) {
        // AnsiByteLen counts a full-width character as two, so its result is the number of cells a
        // line should fill. "A-Pの記録回数", the wide space and "   3回" make 3 + 10 + 2 + 4 + 2 = 21
        // cells, or 136.5 pixels at 6.5 each. Half a pixel is allowed for the sum of the
        // fractions.
        QVERIFY2(qAbs(metrics.horizontalAdvance(line) - AnsiByteLen(line) * cell) < 0.5, qPrintable(line));
    }
}

// Without runs the week's headings are still listed, and the summary is a single line saying that
// there are no records yet.
void TestFrmRecord::emptyTable()
{
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    QCOMPARE(items(window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"))),
        QStringList({ "2024/05/07(火)", "2024/05/06(月)", "2024/05/05(日)", "2024/05/04(土)", "2024/05/03(金)",
            "2024/05/02(木)", "2024/05/01(水)" }));
    QCOMPARE(items(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))),
        QStringList { QStringLiteral("記録はまだありません") });
    QCOMPARE(window.focusWidget(), window.findChild<QWidget*>(QStringLiteral("cmdClose")));
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->text(), QStringLiteral("1"));
    // One entry: opening the window fills the lists once, not once in the constructor and again on
    // show, and the wait cursor was already set when the date was read. The next check makes sure
    // it was taken off again.
    QCOMPARE(clock.waitCursorSeen, QList<bool> { true });
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFrmRecord::runsListedInTimeOrder()
{
    // Stored out of time order, so the listing below can come out right only if the runs are
    // sorted by time within their day.
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("18:00:00"), QStringLiteral("A-Z"), 42);
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("09:30:00"), QStringLiteral("A-P"), 7);
    // The seconds take three places and a longer number loses its last digits: 1234 is listed as
    // "123秒", while 7 is padded to "  7秒".
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("12:00:00"), QStringLiteral("Q-Z"), 1234);
    // A time of 0 seconds is a real one: it is listed and becomes the best A-Z time in the
    // summary.
    addRun(QStringLiteral("2024/05/05"), QStringLiteral("23:59:59"), QStringLiteral("A-Z"), 0);
    // Outside the week listed: it counts in the summary only.
    addRun(QStringLiteral("2024/04/30"), QStringLiteral("08:00:00"), QStringLiteral("A-Z"), 30);

    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    QCOMPARE(items(window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"))),
        QStringList({ "2024/05/07(火)", Pad + "09:30:00 A-P   7秒", Pad + "12:00:00 Q-Z 123秒",
            Pad + "18:00:00 A-Z  42秒", "2024/05/06(月)", "2024/05/05(日)", Pad + "23:59:59 A-Z   0秒",
            "2024/05/04(土)", "2024/05/03(金)", "2024/05/02(木)", "2024/05/01(水)" }));
    QCOMPARE(items(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))),
        QStringList({ "最初の記録日付" + Ideo + "2024/04/30(火)", "A-Pの記録回数" + Ideo + "   1回",
            "Q-Zの記録回数" + Ideo + "   1回", "A-Zの記録回数" + Ideo + "   3回",
            "A-Zの最短記録" + Ideo + "  0秒 2024/05/05(日)" }));
}

void TestFrmRecord::summary_data()
{
    QTest::addColumn<QStringList>("runs"); // "ymd hns target sec"
    QTest::addColumn<QStringList>("lines");

    // With no A-Z run there is no best time, so the fifth line is missing while the A-Z count
    // still shows 0. The first date comes from the Q-Z run, whichever drill and storing order it
    // has.
    QTest::newRow("A-P and Q-Z only") << QStringList { "2024/05/02 10:00:00 A-P 15", "2024/05/01 10:00:00 Q-Z 12",
        "2024/05/03 10:00:00 A-P 14" }
                                      << QStringList { "最初の記録日付" + Ideo + "2024/05/01(水)",
                                             "A-Pの記録回数" + Ideo + "   2回", "Q-Zの記録回数" + Ideo + "   1回",
                                             "A-Zの記録回数" + Ideo + "   0回" };
    // The 20 seconds of 2024/05/03 are stored first, yet the equal time of 2024/05/01 wins: the
    // day decides between equal times, not the order of storing.
    QTest::newRow("best time on two days shows the earlier")
        << QStringList { "2024/05/03 08:00:00 A-Z 20", "2024/04/28 09:00:00 A-Z 25", "2024/05/01 21:00:00 A-Z 20",
               "2024/05/02 07:00:00 A-Z 31" }
        << QStringList { "最初の記録日付" + Ideo + "2024/04/28(日)", "A-Pの記録回数" + Ideo + "   0回",
               "Q-Zの記録回数" + Ideo + "   0回", "A-Zの記録回数" + Ideo + "   4回",
               "A-Zの最短記録" + Ideo + " 20秒 2024/05/01(水)" };
    // The best time is cut to three places like the times in the run list.
    QTest::newRow("four-digit best time cut")
        << QStringList { "2023/12/31 23:00:00 A-Z 1234" }
        << QStringList { "最初の記録日付" + Ideo + "2023/12/31(日)", "A-Pの記録回数" + Ideo + "   0回",
               "Q-Zの記録回数" + Ideo + "   0回", "A-Zの記録回数" + Ideo + "   1回",
               "A-Zの最短記録" + Ideo + "123秒 2023/12/31(日)" };
}

void TestFrmRecord::summary()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, lines);
    for (const QString& run : runs) {
        // Splitting at the spaces gives four parts: day, time, drill and seconds. The runs are
        // stored in the order the row names them.
        const QStringList f = run.split(u' ');
        addRun(f[0], f[1], f[2], f[3].toInt());
    }
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    QCOMPARE(items(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))), lines);
}

void TestFrmRecord::fiveDigitCount()
{
    // The recursive query yields 12345 rows in one statement, one for each i from 1 to 12345,
    // where storing them singly would take as many calls.
    insertRuns(QStringLiteral("insert into t_learn\r\n"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 12345)\r\n"
                              "select '2024/01/15', '10:00:00', 'Q-Z', 40 from n"));
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    // Item 2 is the Q-Z count, after the first date and the A-P count. The count has four places,
    // and 12345 keeps its first four digits.
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))->item(2)->text(),
        "Q-Zの記録回数" + Ideo + "1234回");
}

void TestFrmRecord::weekButtons_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    // The number of day headings expected after the click: the weeks in the box times 7, and 0
    // where the text gives no positive number.
    QTest::addColumn<int>("days");

    QTest::newRow("< at 1 keeps 1") << "1"
                                    << "cmdInc_0"
                                    << "1" << 7;
    QTest::newRow("> at 1 gives 2") << "1"
                                    << "cmdInc_1"
                                    << "2" << 14;
    QTest::newRow("< from 3") << "3"
                              << "cmdInc_0"
                              << "2" << 14;
    QTest::newRow("> drops leading zeros") << "007"
                                           << "cmdInc_1"
                                           << "8" << 56;
    QTest::newRow("< at 0 lists no day") << "0"
                                         << "cmdInc_0"
                                         << "0" << 0;
    // A fraction is not stepped by the buttons but is read as it stands: 1.5 weeks are 10.5 days,
    // listed as 11.
    QTest::newRow("fraction left and read") << "1.5"
                                            << "cmdInc_1"
                                            << "1.5" << 11;
    QTest::newRow("negative left, no day") << "-2"
                                           << "cmdInc_0"
                                           << "-2" << 0;
    QTest::newRow("empty") << ""
                           << "cmdInc_1"
                           << "" << 0;
    QTest::newRow("letters") << "abc"
                             << "cmdInc_0"
                             << "abc" << 0;
    // Full-width digits are not taken as a number, so the box is left alone and no day is listed.
    QTest::newRow("full-width digits") << "１２"
                                       << "cmdInc_1"
                                       << "１２" << 0;
    // 5200 weeks are the most that is listed, 5200 * 7 = 36400 days; the button does not step
    // beyond them.
    QTest::newRow("> stops at the bound") << "5200"
                                          << "cmdInc_1"
                                          << "5200" << 36400;
    // The text stays as typed, but the days listed are held at the same 36400.
    QTest::newRow("typed beyond the bound") << "99999.5"
                                            << "cmdInc_1"
                                            << "99999.5" << 36400;
}

void TestFrmRecord::weekButtons()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(int, days);

    addRun(QStringLiteral("2024/05/07"), QStringLiteral("09:00:00"), QStringLiteral("A-Z"), 25);
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    auto* week = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"));
    auto* lstRecord = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    auto* lstSummary = window.findChild<QListWidget*>(QStringLiteral("lstSummary"));
    week->setText(typed);
    // Typing alone refills nothing.
    QCOMPARE(count(lstRecord), 8);

    // Emptied by hand, so that the five lines found after the click prove that the button fills
    // the summary again too.
    lstSummary->clear();
    QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(week->text(), shown);

    QStringList expected = headingsFrom(Tuesday.date(), days);
    // The run is of today and stands right below the first heading. Where no day is listed the run
    // is missing too, yet the summary still has its five lines: it covers all stored runs, not the
    // weeks shown.
    if (days > 0)
        expected.insert(1, Pad + QStringLiteral("09:00:00 A-Z  25秒"));
    QCOMPARE(items(lstRecord), expected);
    QCOMPARE(lstSummary->count(), 5);
    // One entry for the opening and one for the click: a click refills once, even when the number
    // in the box does not change.
    QCOMPARE(clock.waitCursorSeen, QList<bool>({ true, true }));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestFrmRecord::headingsAcrossBoundaries_data()
{
    QTest::addColumn<QDateTime>("today");
    QTest::addColumn<QStringList>("headings");

    // Seven days back from 2 March pass 29 February in the leap year 2024; in the next row, 28
    // February 2023 follows directly on 1 March. The times at either end of the day show that the
    // time of day shifts no heading.
    QTest::newRow("leap day, just before midnight")
        << QDateTime(QDate(2024, 3, 2), QTime(23, 59, 59))
        << QStringList { "2024/03/02(土)", "2024/03/01(金)", "2024/02/29(木)", "2024/02/28(水)", "2024/02/27(火)",
               "2024/02/26(月)", "2024/02/25(日)" };
    QTest::newRow("common year, at midnight")
        << QDateTime(QDate(2023, 3, 3), QTime(0, 0, 0))
        << QStringList { "2023/03/03(金)", "2023/03/02(木)", "2023/03/01(水)", "2023/02/28(火)", "2023/02/27(月)",
               "2023/02/26(日)", "2023/02/25(土)" };
    QTest::newRow("year boundary") << QDateTime(QDate(2025, 1, 3), QTime(12, 0, 0))
                                   << QStringList { "2025/01/03(金)", "2025/01/02(木)", "2025/01/01(水)",
                                          "2024/12/31(火)", "2024/12/30(月)", "2024/12/29(日)", "2024/12/28(土)" };
}

void TestFrmRecord::headingsAcrossBoundaries()
{
    QFETCH(QDateTime, today);
    QFETCH(QStringList, headings);

    // A run on the third day listed shows under that day's heading.
    const QString thirdDay = headings[2].left(10);
    // The first ten characters of a heading are its date without the weekday. The third heading is
    // at index 2, so its run is expected at index 3.
    addRun(thirdDay, QStringLiteral("07:00:00"), QStringLiteral("A-P"), 9);
    FixedClock clock(today);
    frmRecord window(clock);
    window.show();
    QStringList expected = headings;
    expected.insert(3, Pad + QStringLiteral("07:00:00 A-P   9秒"));
    QCOMPARE(items(window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"))), expected);
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))->item(0)->text(),
        "最初の記録日付" + Ideo + headings[2]);
}

// Opened modally as the practice window opens it: the close button ends the modal loop, and a new
// window starts again at one week.
void TestFrmRecord::closeAndReopen()
{
    FixedClock clock(Tuesday);
    // The second round would begin with 3 weeks if a window handed its number on to the next one.
    for (int opening = 0; opening < 2; ++opening) {
        frmRecord window(clock);
        int daysAtOpening = -1;
        int daysAfterTwoClicks = -1;
        QString weekAtOpening;
        // No check may return early in here: the close button must be clicked or exec never returns.
        QTimer::singleShot(0, &window, [&] {
            // The zero timer fires once exec has started its event loop, so this runs while the
            // window is open. Values are only collected here and are compared after exec has
            // returned.
            auto* lstRecord = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
            daysAtOpening = count(lstRecord);
            weekAtOpening = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->text();
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdInc_1")), Qt::LeftButton);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdInc_1")), Qt::LeftButton);
            daysAfterTwoClicks = count(lstRecord);
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        });
        // Blocks until the click on the close button in the timer's handler. The two clicks before
        // it go from 1 week to 3, hence 21 rows: there are no runs, so the rows are all headings.
        window.exec();
        QVERIFY(!window.isVisible());
        QCOMPARE(daysAtOpening, 7);
        QCOMPARE(weekAtOpening, QStringLiteral("1"));
        QCOMPARE(daysAfterTwoClicks, 21);
    }
}

void TestFrmRecord::returnInWeekBox_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // A clicked button could take over as the one that answers Return; these rows show that it
    // does not.
    QTest::addColumn<QString>("before"); // a button clicked before the week is typed
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers() << QString();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString();
    QTest::newRow("Return after >") << Qt::Key_Return << Qt::KeyboardModifiers() << "cmdInc_1";
    QTest::newRow("Return after <") << Qt::Key_Return << Qt::KeyboardModifiers() << "cmdInc_0";
}

// Return in the week box lists the weeks as typed; no button of the window acts on it.
void TestFrmRecord::returnInWeekBox()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, before);
    addRun(QStringLiteral("2024/05/01"), QStringLiteral("09:00:00"), QStringLiteral("A-Z"), 25);
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    // The focus checks and keys below need the active window: until there is one,
    // QApplication::focusWidget() is null.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (!before.isEmpty())
        QTest::mouseClick(window.findChild<QPushButton*>(before), Qt::LeftButton);
    auto* week = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"));
    auto* lstRecord = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    QTest::mouseClick(week, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), week);
    // The box holds "2" after the > button and "1" otherwise; selecting it makes the typed 3
    // replace that instead of joining it.
    week->selectAll();
    QTest::keyClicks(week, QStringLiteral("3"));
    QCOMPARE(week->text(), QStringLiteral("3"));
    // The count so far differs between the rows, 1 or 2 depending on the button clicked before, so
    // it is taken here and compared by its increase.
    const int refills = clock.waitCursorSeen.size();

    QTest::keyClick(week, key, modifiers);
    QCOMPARE(week->text(), QStringLiteral("3"));
    // Exactly one refill. Had a week button acted on the key as well, there would be a further one
    // and the box would show 2 or 4.
    QCOMPARE(clock.waitCursorSeen.size(), refills + 1);
    QStringList expected = headingsFrom(Tuesday.date(), 21);
    // 2024/05/01 is the seventh heading, at index 6, so its run follows at index 7.
    expected.insert(7, Pad + QStringLiteral("09:00:00 A-Z  25秒"));
    QCOMPARE(items(lstRecord), expected);
    QCOMPARE(window.findChild<QListWidget*>(QStringLiteral("lstSummary"))->count(), 5);
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::focusWidget(), week);
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Return would then
    // click one of them. A button added to the window must have this switched off as well.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));

    // Another Return lists the same weeks again.
    QTest::keyClick(week, key, modifiers);
    QCOMPARE(week->text(), QStringLiteral("3"));
    QCOMPARE(count(lstRecord), expected.size());
}

void TestFrmRecord::fontsInForce()
{
    // The set is empty except in the child processes that underFontSet starts, so an ordinary run
    // skips this check.
    if (test::childFontSet().isEmpty())
        QSKIP("runs in the children under a font set");
    QString why;
    QVERIFY2(test::fontsAreThoseOf(test::childFontSet(), why), qPrintable(why));
}

// All five summary lines show at once, without a scroll bar, in the list's designed place; the
// list grows downwards, with the window, only where the font's lines are taller than designed.
void TestFrmRecord::summaryShowsEveryLine()
{
    // One run of each drill; the A-Z one is needed for the fifth line, the best time.
    addRun(QStringLiteral("2024/05/01"), QStringLiteral("09:00:00"), QStringLiteral("A-Z"), 25);
    addRun(QStringLiteral("2024/05/02"), QStringLiteral("09:00:00"), QStringLiteral("A-P"), 12);
    addRun(QStringLiteral("2024/05/03"), QStringLiteral("09:00:00"), QStringLiteral("Q-Z"), 8);
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    // Rows are placed and painted reliably only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* summary = window.findChild<QListWidget*>(QStringLiteral("lstSummary"));
    QCOMPARE(summary->count(), 5);
    QCOMPARE(summary->geometry().topLeft(), QPoint(104, 508));
    QCOMPARE(summary->width(), 273);
    QVERIFY(summary->height() >= 82);
    QVERIFY(window.rect().contains(summary->geometry()));
    QCOMPARE(window.width(), 446);
    // QRect::bottom() is the last row inside, 508 + 82 - 1 = 589, so 5 lies between it and the
    // designed height of 594. A taller list must keep that distance: at a height of 90 its bottom
    // is 597 and the window 602 high.
    if (summary->height() == 82)
        QCOMPARE(window.height(), 594);
    else
        QCOMPARE(window.height() - summary->geometry().bottom(), 594 - 589);
    QVERIFY(!summary->verticalScrollBar()->isVisible());
    QVERIFY(!summary->horizontalScrollBar()->isVisible());

    // Each line is painted in full inside the list: ink in its row, none cut at the bottom edge.
    const QImage painted = summary->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect viewport = summary->viewport()->rect();
    for (int row = 0; row < summary->count(); ++row) {
        const QRect line = summary->visualItemRect(summary->item(row));
        QVERIFY2(viewport.contains(line), qPrintable(QStringLiteral("line %1").arg(row)));
        // One dark pixel, grey below 100, is enough to show that the line was drawn; both loops
        // stop at the first one found.
        bool ink = false;
        for (int y = line.top(); y <= line.bottom() && !ink; ++y)
            for (int x = line.left(); x <= line.right() && !ink; ++x)
                ink = qGray(painted.pixel(x, y)) < 100;
        QVERIFY2(ink, qPrintable(QStringLiteral("line %1").arg(row)));
    }
}

void TestFrmRecord::underFontSet_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("functions");
    // These hold whatever fonts are there, since summaryShowsEveryLine lets the list grow. layout
    // insists on the exact designed sizes and fixedPitchFont on the exact widths, so they are
    // added only for the sets named with them. underFontSet is in no list: a child starts no
    // children of its own.
    const QStringList always { "fontsInForce", "summaryShowsEveryLine" };
    QTest::newRow("ipa") << "ipa" << always + QStringList { "fixedPitchFont", "layout" };
    QTest::newRow("noto") << "noto" << always + QStringList { "fixedPitchFont" };
    QTest::newRow("nocjk") << "nocjk" << always;
}

void TestFrmRecord::underFontSet()
{
    QFETCH(QString, set);
    QFETCH(QStringList, functions);
    test::runUnderFontSet(set, functions);
}

void TestFrmRecord::linesReadByPages_data()
{
    QTest::addColumn<QString>("order"); // the order in which the lines are first shown
    QTest::newRow("top down") << "down";
    QTest::newRow("bottom up") << "up";
    QTest::newRow("scattered") << "scattered";
}

// A day of many runs, several in the same second and stored out of time order, is read a page at a
// time in whatever order the lines are shown; the lines are those of the day's query.
void TestFrmRecord::linesReadByPages()
{
    QFETCH(QString, order);
    // i * 7919 % 1000 takes each value from 0 to 999 once, in mixed order; the whole-number
    // division by 3 then lets up to three runs share a second. For i = 1: 919 / 3 = 306, times 37
    // is 11322, stored as 03:08:42, drill Q-Z. The seconds are i itself, so no two lines are alike
    // and a swapped pair shows.
    insertRuns(QStringLiteral("insert into t_learn\r\n"
                              "with recursive n(i) as (select 0 union all select i + 1 from n where i < 999)\r\n"
                              "select '2024/05/06', printf('%02d:%02d:%02d', k / 3600, k / 60 % 60, k % 60),\r\n"
                              "       case i % 3 when 0 then 'A-P' when 1 then 'Q-Z' else 'A-Z' end, i\r\n"
                              "from (select i, (i * 7919 % 1000) / 3 * 37 as k from n)"));
    // A run on a later listed day shows whether the rows after the long day keep their places.
    addRun(QStringLiteral("2024/05/04"), QStringLiteral("12:00:00"), QStringLiteral("A-Z"), 30);

    QStringList expected = headingsFrom(Tuesday.date(), 7);
    // The lines of the day's runs in the order the list shows them: by time, then as they were stored.
    QStringList lines;
    QVERIFY(FormatDayRows(test::Query(QStringLiteral("select ymd, hns, target, sec from t_learn "
                                                     "where ymd = '2024/05/06' order by hns, rowid")),
        lines)
                .ok());
    // The first entry is no run line, so the 1000 runs make 1001; mid(1) below drops it.
    QCOMPARE(lines.size(), 1001);
    // The runs go below the second heading, that of 2024/05/06, and the single run below the
    // fourth. With the seven headings this makes 1008 rows.
    expected = expected.mid(0, 2) + lines.mid(1) + expected.mid(2, 2) + QStringList { Pad + "12:00:00 A-Z  30秒" }
        + expected.mid(4);

    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    const QAbstractItemModel* model = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"))->model();
    // The full number of rows is known before a line has been read.
    QCOMPARE(model->rowCount(), expected.size());
    QList<int> sequence;
    for (int row = 0; row < expected.size(); ++row)
        sequence.append(order == u"up" ? int(expected.size()) - 1 - row : row);
    if (order == u"scattered") {
        // 389 and the 1008 rows have no common factor, so the steps 0, 389, 778, 159 and so on
        // reach each row exactly once. If the number of rows changes this must still hold, or some
        // entries of shown stay empty and the comparison fails.
        for (int row = 0; row < expected.size(); ++row)
            sequence[row] = int(qint64(row) * 389 % expected.size());
    }
    QStringList shown(expected.size());
    for (int row : sequence)
        shown[row] = model->data(model->index(row, 0)).toString();
    QCOMPARE(shown, expected);
}

// Typing into the list finds the next line that starts with the typed text, as in any list.
void TestFrmRecord::typeToFind()
{
    // With these runs the rows are: 0 today's heading, 1 that of 2024/05/06, 2 to 4 its runs, 5
    // the heading of 2024/05/05.
    for (const char* hns : { "08:00:00", "09:00:00", "10:00:00" })
        addRun(QStringLiteral("2024/05/06"), QString::fromLatin1(hns), QStringLiteral("A-Z"), 30);
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    // Each search on its own, not a continuation of the one before.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(-1);
    // The interval belongs to the whole application, so it is put back even when a check returns
    // early.
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    list->setCurrentIndex(list->model()->index(0, 0));
    list->keyboardSearch(QStringLiteral("2024/05/05"));
    QCOMPARE(list->currentIndex().row(), 5);
    // A search that finds nothing leaves the current line where it was.
    list->keyboardSearch(QStringLiteral("x"));
    QCOMPARE(list->currentIndex().row(), 5);
    // The run lines are found by their start too, past the wrap at the end.
    const QAbstractItemModel* model = list->model();
    // The row of the first line from the given one on that starts with the text, or -1. The
    // starting row itself is tried first, so Pad from row 3 gives 3; from row 5 the search for
    // 09:00 passes the end and comes back to 3.
    const auto found = [model](int from, const QString& text) {
        const QModelIndexList hits
            = model->match(model->index(from, 0), Qt::DisplayRole, text, 1, Qt::MatchStartsWith | Qt::MatchWrap);
        return hits.isEmpty() ? -1 : hits.first().row();
    };
    QCOMPARE(found(3, Pad), 3);
    QCOMPARE(found(5, Pad + "09:00"), 3);
    QCOMPARE(found(5, Pad + "11:00"), -1);
    QCOMPARE(found(2, QStringLiteral("2024/05/07")), 0);
}

// A stored day that no calendar has sorts among the listed days but is none of them.
void TestFrmRecord::impossibleDayListedNowhere()
{
    addRun(QStringLiteral("2024/05/01"), QStringLiteral("08:00:00"), QStringLiteral("A-Z"), 30);
    // Written as plain SQL because addRun goes through a QDate, which cannot hold this day. As
    // text, "2024/04/31" sorts between 04/30 and 05/01.
    insertRuns(QStringLiteral("insert into t_learn values('2024/04/31', '09:00:00', 'A-P', 12)"));
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    // The second week brings both neighbours of the impossible day into the list, 2024/04/30 and
    // 2024/05/01.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdInc_1")), Qt::LeftButton);
    QStringList expected = headingsFrom(Tuesday.date(), 14);
    expected.insert(7, Pad + QStringLiteral("08:00:00 A-Z  30秒"));
    QCOMPARE(items(window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"))), expected);
}

void TestFrmRecord::keysMoveAsInAListBox()
{
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("08:00:00"), QStringLiteral("A-Z"), 30);
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    list->setFocus();
    list->setCurrentIndex(list->model()->index(3, 0));
    // Sends one key and gives the current row afterwards. The presses below build on one another,
    // each starting where the one before ended.
    const auto press = [list](Qt::Key key) {
        QTest::keyClick(list, key);
        return list->currentIndex().row();
    };
    // Eight rows, seven headings and today's run, so the last is 7.
    QCOMPARE(press(Qt::Key_End), 7);
    QCOMPARE(press(Qt::Key_Left), 7);
    QCOMPARE(press(Qt::Key_Up), 6);
    QCOMPARE(press(Qt::Key_Home), 0);
    QCOMPARE(press(Qt::Key_Right), 0);
    QCOMPARE(press(Qt::Key_Down), 1);
    // All eight lines fit on one page, so a page down goes straight to the last.
    QCOMPARE(press(Qt::Key_PageDown), 7);
    // The selection moved along with the current line and no earlier line stayed selected.
    QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList { list->model()->index(7, 0) });
    // Tab leaves the list for the next control.
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), window.findChild<QWidget*>(QStringLiteral("lstSummary")));
}

void TestFrmRecord::deletingARun_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Delete key, yes") << true << true;
    QTest::newRow("the list's menu, yes") << false << true;
    QTest::newRow("Delete key, no") << true << false;
}

// A run the program itself took for automatic input can be deleted, letters and summaries with it:
// the summary's best time is then the learner's own.
void TestFrmRecord::deletingARun()
{
    QFETCH(bool, byKey);
    QFETCH(bool, yes);
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("09:00:00"), QStringLiteral("A-Z"), 2);
    addRun(QStringLiteral("2024/05/07"), QStringLiteral("09:30:00"), QStringLiteral("A-Z"), 25);
    test::RecordingMessages messages;
    messages.answerYes = yes;
    setMessageService(&messages);
    // The guard is declared after messages and therefore runs before it is destroyed, so the
    // service never points to a dead object. It also covers the early return of the "no" row.
    const auto restore = qScopeGuard([] { setMessageService(nullptr); });
    FixedClock clock(Tuesday);
    frmRecord window(clock);
    window.show();
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));
    auto* summary = window.findChild<QListWidget*>(QStringLiteral("lstSummary"));
    QCOMPARE(summary->item(4)->text(), QStringLiteral("A-Zの最短記録　  2秒 2024/05/07(火)"));

    // A heading is no run: nothing is asked.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(messages.questions.isEmpty());

    // Row 1 is the 09:00:00 run, the first below today's heading.
    list->setCurrentIndex(list->model()->index(1, 0));
    if (byKey) {
        QTest::keyClick(list, Qt::Key_Delete);
    } else {
        // Under this policy the list's own actions form its context menu. Triggering the action
        // directly does the same work without opening the menu, which would wait for input.
        QVERIFY(list->contextMenuPolicy() == Qt::ActionsContextMenu);
        auto* action = window.findChild<QAction*>(QStringLiteral("actDeleteRun"));
        QVERIFY(list->actions().contains(action));
        QCOMPARE(action->text(), QStringLiteral("この記録を削除(&D)"));
        action->trigger();
    }
    QCOMPARE(messages.questions.size(), 1);
    // The question names the run by its day and its line, so the learner sees which one is about
    // to go.
    QVERIFY2(messages.questions.first().contains(QStringLiteral("2024/05/07(火) 09:00:00 A-Z   2秒")),
        qPrintable(messages.questions.first()));
    const QStringList lines = items(list);
    if (!yes) {
        // Query puts the column name first, so the value is at index 1. Both runs must still be
        // stored after a "no".
        QCOMPARE(test::Query(QStringLiteral("select count(*) as n from t_learn")).value(1), QStringLiteral("2"));
        return;
    }
    QCOMPARE(lines.mid(0, 3),
        QStringList({ DayHeading(Tuesday.date()), Pad + QStringLiteral("09:30:00 A-Z  25秒"),
            DayHeading(Tuesday.date().addDays(-1)) }));
    QCOMPARE(summary->item(3)->text(), QStringLiteral("A-Zの記録回数　   1回"));
    QCOMPARE(summary->item(4)->text(), QStringLiteral("A-Zの最短記録　 25秒 2024/05/07(火)"));
    // The letters of the deleted run are gone, and the 26 of the remaining A-Z run are left.
    QCOMPARE(test::Query(QStringLiteral("select count(*) as n from t_key")).value(1), QStringLiteral("26"));
    // The day's summary was made again from what remains: one run, best time 25.
    QCOMPARE(
        test::Query(QStringLiteral("select runs || ' ' || best as d from t_day_run")).value(1), QStringLiteral("1 25"));
    // The current line keeps its row, where the next run has moved up.
    QCOMPARE(list->currentIndex().row(), 1);
}

// Creates the QApplication that widgets need and runs the slots, or just those named on the
// command line. The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestFrmRecord)
#include "tst_frmrecord.moc"
