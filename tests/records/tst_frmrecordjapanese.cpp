// The records window's page of the Japanese drills, on drills stored as the romaji window stores them.
#include "fontsets.h"
#include "sqliteaccess.h"
#include "storefixture.h"
#include "wordrecordfixture.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

using namespace keyflow;
using namespace keyflow::test;

class TestFrmRecordJapanese : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingThePage_data();
    void choosingThePage();
    void pageLayout();
    void daysAndDrills();
    void inputsLabelled_data();
    void inputsLabelled();
    void summaryOfHistoryAndPeriod();
    void weekButtonsRefillThePage();
    void columnsLineUp();
    void underFontSet_data();
    void underFontSet();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFrmRecordJapanese::initTestCase()
{
    QVERIFY(LoadSqliteLibraries(test::StageBin).ok());
}

void TestFrmRecordJapanese::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString path = test::CopyShippedDb(*m_dir);
    QVERIFY(!path.isEmpty());
    QVERIFY(test::Open(path));
}

void TestFrmRecordJapanese::cleanup()
{
    ClosePracticeDb();
    m_dir.reset();
}

void TestFrmRecordJapanese::choosingThePage_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("access keys") << true;
    QTest::newRow("clicks") << false;
}

// The window opens on the alphabet page; the other page is chosen by its access key or a click, the
// lists of the page left are hidden and come back unchanged, and a list that had the focus hands it
// to its counterpart. The Tab key passes the choice by.
void TestFrmRecordJapanese::choosingThePage()
{
    QFETCH(bool, byKeys);
    QVERIFY(test::StoreRun(At(0, "08:00:00"), QStringLiteral("A-Z"), 30));
    Store({ Drill(At(0, "09:00:00"), QStringLiteral("レベル1"), 20, 10000) });
    Shown shown;
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    auto* lstRecord = shown.find<QAbstractItemView>("lstRecord");
    auto* lstSummary = shown.find<QListWidget>("lstSummary");
    const QStringList alphabet = items(lstRecord);
    QCOMPARE(shown.window.page(), 0);
    QVERIFY(shown.find<QRadioButton>("optPage_0")->isChecked());
    QVERIFY(!shown.drills());
    for (const char* name : { "optPage_0", "optPage_1" })
        QCOMPARE(shown.find(name)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(shown.find<QRadioButton>("optPage_0")->text(), QStringLiteral("英字(&E)"));
    QCOMPARE(shown.find<QRadioButton>("optPage_1")->text(), QStringLiteral("日本語(&J)"));
    QCOMPARE(shown.find<QGroupBox>("Frame2")->title(), QStringLiteral("練習"));

    lstRecord->setFocus();
    if (byKeys)
        QTest::keyClick(&shown.window, Qt::Key_J, Qt::AltModifier);
    else
        shown.toJapanese();
    QTRY_COMPARE(shown.window.page(), 1);
    QVERIFY(shown.find<QRadioButton>("optPage_1")->isChecked());
    QVERIFY(shown.drills()->isVisible() && shown.summary()->isVisible());
    QVERIFY(!lstRecord->isVisible() && !lstSummary->isVisible());
    QCOMPARE(QApplication::focusWidget(), shown.drills());
    QCOMPARE(items(shown.drills()).mid(0, 3),
        QStringList({ "2024/05/07(火)", "  09:00:00 レベル1", "            120かな/分 正確さ 100.0%" }));
    QTest::keyClick(shown.drills(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown.summary());
    QTest::keyClick(shown.summary(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown.find("cmdClose"));

    shown.summary()->setFocus();
    if (byKeys)
        QTest::keyClick(&shown.window, Qt::Key_E, Qt::AltModifier);
    else
        QTest::mouseClick(shown.find<QRadioButton>("optPage_0"), Qt::LeftButton);
    QTRY_COMPARE(shown.window.page(), 0);
    QVERIFY(lstRecord->isVisible() && lstSummary->isVisible());
    QVERIFY(!shown.drills()->isVisible() && !shown.summary()->isVisible());
    QCOMPARE(QApplication::focusWidget(), lstSummary);
    QCOMPARE(items(lstRecord), alphabet);
    QCOMPARE(lstSummary->count(), 5);
}

// The drills' list stands where the alphabet's does, down to the summary, which spans the window,
// ends where the alphabet's summary ends, and shows its usual lines whole without a scroll bar.
void TestFrmRecordJapanese::pageLayout()
{
    // Both inputs with a test: the summary's ten lines.
    Store({ Drill(At(1, "09:00:00"), QStringLiteral("フレーズ"), 100, 60000, 0, KanaInput::Romaji, 60),
        Drill(At(1, "09:30:00"), QStringLiteral("レベル1"), 20, 10000, 1, KanaInput::Kana, 0,
            { "しゃ", "しゅ", "しょ", "ちゃ", "ちゅ" }) });
    Shown shown;
    shown.toJapanese();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    const QRect list = shown.drills()->geometry();
    const QRect summary = shown.summary()->geometry();
    const QRect alphabetSummary = shown.find("lstSummary")->geometry();
    QCOMPARE(list.topLeft(), QPoint(104, 8));
    QCOMPARE(list.width(), 269);
    QCOMPARE(summary.left(), 4);
    QCOMPARE(summary.right(), shown.find("cmdClose")->geometry().right());
    QCOMPARE(summary.bottom(), alphabetSummary.bottom());
    QVERIFY(summary.top() > shown.find("Frame2")->geometry().bottom());
    QCOMPARE(summary.top() - list.bottom(), 3);
    QCOMPARE(shown.window.size(), QSize(446, qMax(594, alphabetSummary.bottom() + 5)));
    QVERIFY(shown.window.rect().contains(shown.find("Frame2")->geometry()));
    QCOMPARE(shown.summary()->count(), 10);
    QVERIFY(!shown.summary()->verticalScrollBar()->isVisible());
    QVERIFY(!shown.summary()->horizontalScrollBar()->isVisible());
    QVERIFY(!shown.drills()->horizontalScrollBar()->isVisible());
    // The longest of them, five contracted sounds, is not cut.
    const QFontMetricsF metrics(shown.summary()->font());
    for (const QString& line : items(shown.summary()))
        QVERIFY2(metrics.horizontalAdvance(line) < shown.summary()->viewport()->width() - 8, qPrintable(line));
    QCOMPARE(items(shown.summary()).constLast(), "期間の苦手なかな" + Ideo + "しゃ、しゅ、しょ、ちゃ、ちゅ");
}

// Each listed day is a heading with two lines for each of its drills, in time order whatever order
// they were stored in; a drill outside the weeks listed counts in the summary only.
void TestFrmRecordJapanese::daysAndDrills()
{
    Store({ Drill(At(0, "18:00:00"), QStringLiteral("レベル2"), 30, 15000, 3),
        Drill(At(0, "07:15:00"), QStringLiteral("ことわざ"), 393, 180000, 21, KanaInput::Romaji, 180),
        Drill(At(2, "12:00:00"), QStringLiteral("日記"), 90, 60000),
        Drill(At(9, "12:00:00"), QStringLiteral("古い"), 10, 60000) });
    Shown shown;
    shown.toJapanese();
    const QStringList headings = headingsFrom(Tuesday.date(), 7);
    const QStringList expected = headings.mid(0, 1)
        + QStringList { "  07:15:00 3分テスト ことわざ", "            131かな/分 正確さ 97.4%", "  18:00:00 レベル2",
              "            120かな/分 正確さ 95.2%" }
        + headings.mid(1, 2) + QStringList { "  12:00:00 日記", "             90かな/分 正確さ 100.0%" }
        + headings.mid(3);
    QCOMPARE(items(shown.drills()), expected);
    QCOMPARE(items(shown.summary()).mid(0, 3),
        QStringList({ "最初の記録日付" + Ideo + "2024/04/28(日)", "練習の記録回数" + Ideo + "     3回",
            "テストの記録回数" + Ideo + "   1回" }));
}

void TestFrmRecordJapanese::inputsLabelled_data()
{
    QTest::addColumn<int>("kanaDaysBack");
    QTest::addColumn<bool>("linesNamed");
    QTest::newRow("both inputs this week") << 1 << true;
    QTest::newRow("kana input before the week") << 20 << false;
}

// The drills' lines name their input where the listed days hold both; the summary, of the whole
// history, heads each input's lines with its name once both were used.
void TestFrmRecordJapanese::inputsLabelled()
{
    QFETCH(int, kanaDaysBack);
    QFETCH(bool, linesNamed);
    Store({ Drill(At(0, "09:00:00"), QStringLiteral("レベル1"), 20, 10000),
        Drill(At(kanaDaysBack, "09:00:00"), QStringLiteral("ホーム段"), 30, 30000, 0, KanaInput::Kana) });
    Shown shown;
    shown.toJapanese();
    const QStringList lines = items(shown.drills());
    QCOMPARE(lines.at(2),
        linesNamed ? QStringLiteral("  ローマ字  120かな/分 正確さ 100.0%")
                   : QStringLiteral("            120かな/分 正確さ 100.0%"));
    if (linesNamed)
        QCOMPARE(lines.at(5), QStringLiteral("  かな       60かな/分 正確さ 100.0%"));
    const QStringList summary = items(shown.summary());
    QCOMPARE(summary.count(QStringLiteral("【ローマ字入力】")), 1);
    QCOMPARE(summary.count(QStringLiteral("【かな入力】")), 1);
    QVERIFY(summary.indexOf(QStringLiteral("【ローマ字入力】")) < summary.indexOf(QStringLiteral("【かな入力】")));
}

// Counts and bests cover the whole history, each test length and list with its fastest test in each
// input and the first day it was reached; the weakest kana are those of the listed days.
void TestFrmRecordJapanese::summaryOfHistoryAndPeriod()
{
    // As fast again later, and stored first.
    Store({ Drill(At(2, "08:00:00"), QStringLiteral("フレーズ"), 131, 60000, 0, KanaInput::Romaji, 60) });
    Store({ Drill(At(100, "09:00:00"), QStringLiteral("フレーズ"), 131, 60000, 0, KanaInput::Romaji, 60, { "ぬ" }),
        Drill(At(3, "09:00:00"), QStringLiteral("フレーズ"), 120, 60000, 0, KanaInput::Romaji, 60),
        Drill(At(3, "09:05:00"), QStringLiteral("ことわざ"), 140, 60000, 0, KanaInput::Romaji, 60),
        Drill(At(2, "09:00:00"), QStringLiteral("フレーズ"), 330, 180000, 0, KanaInput::Romaji, 180),
        // No time: no figure to compare.
        Drill(At(2, "09:10:00"), QStringLiteral("フレーズ"), 50, 0, 0, KanaInput::Romaji, 180),
        Drill(At(1, "10:00:00"), QStringLiteral("レベル1"), 20, 10000, 4, KanaInput::Romaji, 0,
            { "し", "し", "、", "つ" }) });
    Shown shown;
    shown.toJapanese();
    QCOMPARE(items(shown.summary()),
        QStringList({ "最初の記録日付" + Ideo + "2024/01/28(日)", "練習の記録回数" + Ideo + "     1回",
            "テストの記録回数" + Ideo + "   6回", " 1分テストの最高" + Ideo + " 140かな/分 2024/05/04(土) ことわざ",
            " 1分テストの最高" + Ideo + " 131かな/分 2024/01/28(日) フレーズ",
            " 3分テストの最高" + Ideo + " 110かな/分 2024/05/05(日) フレーズ", "期間の苦手なかな" + Ideo + "し、つ" }));
}

// On the Japanese page the week buttons and Return list that page's weeks, the period's kana with them.
void TestFrmRecordJapanese::weekButtonsRefillThePage()
{
    Store({ Drill(At(0, "09:00:00"), QStringLiteral("レベル1"), 20, 10000, 1, KanaInput::Romaji, 0, { "つ" }),
        Drill(At(10, "09:00:00"), QStringLiteral("レベル1"), 20, 10000, 2, KanaInput::Romaji, 0, { "ふ", "ふ" }) });
    Shown shown;
    shown.toJapanese();
    const auto weakest = [&shown] { return items(shown.summary()).constLast(); };
    QCOMPARE(shown.drills()->model()->rowCount(), 7 + 2);
    QCOMPARE(weakest(), "期間の苦手なかな" + Ideo + "つ");

    QTest::mouseClick(shown.find<QPushButton>("cmdInc_1"), Qt::LeftButton);
    QCOMPARE(shown.drills()->model()->rowCount(), 14 + 4);
    QCOMPARE(weakest(), "期間の苦手なかな" + Ideo + "ふ、つ");
    QCOMPARE(shown.find("lstRecord")->isVisible(), false);

    auto* week = shown.find<QLineEdit>("txtWeekNum");
    week->setText(QStringLiteral("0"));
    QTest::keyClick(week, Qt::Key_Return);
    QCOMPARE(shown.drills()->model()->rowCount(), 0);
    QCOMPARE(weakest(), "期間の苦手なかな" + Ideo + "（練習なし）");

    // The alphabet page, chosen again, lists the weeks the box now holds.
    QTest::mouseClick(shown.find<QRadioButton>("optPage_0"), Qt::LeftButton);
    QCOMPARE(shown.find<QAbstractItemView>("lstRecord")->model()->rowCount(), 0);
}

// In the font the lists are drawn in, the figures of every drill's line and of every best start in
// the same pixel column, whatever the figures' widths and the input's name.
void TestFrmRecordJapanese::columnsLineUp()
{
    Store({ Drill(At(0, "09:00:00"), QStringLiteral("レベル1"), 20, 10000),
        Drill(At(0, "09:10:00"), QStringLiteral("フレーズ"), 5, 60000, 0, KanaInput::Kana, 600),
        Drill(At(0, "09:20:00"), QStringLiteral("ことわざ"), 1200, 60000, 0, KanaInput::Kana, 60),
        Drill(At(0, "09:30:00"), QStringLiteral("レベル2"), 80, 90000, 0, KanaInput::Romaji, 90) });
    Shown shown;
    shown.toJapanese();
    const QFontMetricsF metrics(shown.drills()->font());
    const auto columnOf = [&metrics](const QString& line, const QString& mark) {
        const qsizetype at = line.lastIndexOf(mark);
        return at < 0 ? -1.0 : metrics.horizontalAdvance(line.left(at));
    };
    QList<qreal> figures;
    QList<qreal> accuracy;
    for (const QString& line : items(shown.drills())) {
        if (line.contains(QStringLiteral("かな/分"))) {
            figures << columnOf(line, QStringLiteral("かな/分"));
            accuracy << columnOf(line, QStringLiteral("正確さ"));
        }
    }
    QCOMPARE(figures.size(), 4);
    for (qsizetype k = 1; k < figures.size(); ++k) {
        QCOMPARE(figures[k], figures[0]);
        QCOMPARE(accuracy[k], accuracy[0]);
    }
    QList<qreal> bests;
    QList<qreal> counts;
    for (const QString& line : items(shown.summary())) {
        if (line.contains(QStringLiteral("テストの最高")))
            bests << columnOf(line, QStringLiteral("かな/分"));
        if (line.endsWith(u'回'))
            counts << columnOf(line, QStringLiteral("回"));
    }
    QCOMPARE(bests.size(), 3);
    QCOMPARE(counts.size(), 4);
    for (qsizetype k = 1; k < bests.size(); ++k)
        QCOMPARE(bests[k], bests[0]);
    for (qsizetype k = 1; k < counts.size(); ++k)
        QCOMPARE(counts[k], counts[0]);
}

void TestFrmRecordJapanese::underFontSet_data()
{
    QTest::addColumn<QString>("set");
    QTest::newRow("ipa") << "ipa";
    QTest::newRow("noto") << "noto";
}

void TestFrmRecordJapanese::underFontSet()
{
    QFETCH(QString, set);
    test::runUnderFontSet(set, { QStringLiteral("columnsLineUp"), QStringLiteral("pageLayout") });
}

QTEST_MAIN(TestFrmRecordJapanese)
#include "tst_frmrecordjapanese.moc"
