// The graph window, opened from the records window on a real database, through the real module.
#include "fakes.h"
#include "frmrecord.h"
#include "graphbuilder.h"
#include "graphmodule.h"
#include "pendingrun.h"
#include "storefixture.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QValueAxis>
#include <ctime>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// The day that Run counts back from. It is the date m_clock starts on, so a run of 0 days ago
// lands on the last day of the graph's period; if one date moves without the other, the expected
// days and points no longer match.
const QDate Today(2024, 5, 7);

// Builds a drill with one stroke for each letter of its target. missesOfQ lands on Q alone, so it
// has no effect on an A-P run. The first letter has no time (-1) and a later one takes 200 ms plus
// 10 per position: B is 210 ms in an A-P run, and Q, at index 16 of A-Z, is 360 ms.
PracticeRun Run(int daysAgo, const QString& target, qint32 seconds, int missesOfQ = 0)
{
    // A target other than the two halves gets the whole alphabet.
    const QString letters = target == QStringLiteral("A-P") ? QStringLiteral("ABCDEFGHIJKLMNOP")
        : target == QStringLiteral("Q-Z")                   ? QStringLiteral("QRSTUVWXYZ")
                                                            : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The seconds are added to nine o'clock, so two runs of one day with different lengths also
    // get different moments.
    PracticeRun run { NewRunId(), QDateTime(Today.addDays(-daysAgo), QTime(9, 0).addSecs(seconds)), target, seconds,
        {} };
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const char letter = static_cast<char>(letters.at(i).unicode());
        run.letters.append(LetterStroke { letter, letter == 'Q' ? missesOfQ : 0, i == 0 ? -1 : 200 + 10 * int(i) });
    }
    return run;
}

// The lines of the best-time chart by drill, each drill's stretches in the order drawn.
QMap<QString, QList<QLineSeries*>> LinesByDrill(QDialog* graph)
{
    QMap<QString, QList<QLineSeries*>> lines;
    auto* view = graph->findChild<QChartView*>(QStringLiteral("chartBest"));
    for (QAbstractSeries* series : view ? view->chart()->series() : QList<QAbstractSeries*>())
        lines[series->name()].append(static_cast<QLineSeries*>(series));
    return lines;
}

// Where a day's noon stands on the date axis, within an hour.
qreal Noon(const QDate& day)
{
    return static_cast<qreal>(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

// The local day of a position on the date axis.
QDate DayOf(qreal x)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x)).date();
}

// The height of the bars' outline at x: the outline is a line of steps.
qreal HeightAt(const QList<QPointF>& outline, qreal x)
{
    for (qsizetype i = 1; i < outline.size(); ++i) {
        if (outline[i - 1].x() <= x && x < outline[i].x())
            return outline[i - 1].y();
    }
    return -1;
}

// Opens the graph the way a user does, with Alt+G, and returns nullptr if no graph window appears
// within five seconds. The window still belongs to the records window, so the pointer is good only
// while that record lives.
QDialog* OpenGraph(frmRecord& record)
{
    // The key goes to whichever widget has the focus, not to the record passed in. The records
    // window must therefore be active first, which is what showRecords waits for.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    // A mnemonic presses its button with a short animation: the click comes a moment later.
    if (!QTest::qWaitFor([&] { return record.graphWindow() != nullptr; }, 5000))
        return nullptr;
    QDialog* graph = record.graphWindow();
    if (graph && !QTest::qWaitForWindowExposed(graph))
        qWarning("the graph window was not shown");
    return graph;
}

} // namespace

class tst_graph : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Ten o'clock, later than the drills, which start from nine. The clock outlives a single test,
    // so a test that moves it has to set it back for those that follow.
    TestClock m_clock { QDateTime(QDate(2024, 5, 7), QTime(10, 0)) };

    // Shows a records window and waits until it is active, so that it can take keyboard input. A
    // failed wait only warns. The caller must keep the returned pointer until it has finished with
    // the graph, which is a child of this window.
    std::unique_ptr<frmRecord> showRecords()
    {
        auto record = std::make_unique<frmRecord>(m_clock);
        record->show();
        QApplication::setActiveWindow(record.get());
        if (!QTest::qWaitForWindowActive(record.get()))
            qWarning("the records window did not become active");
        return record;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
        SetGraphModuleFolder(StageBin);
    }

    void init()
    {
        QVERIFY(Open(CopyShippedDb(m_dir)));
        // Set again for every test, because missingModuleLeavesTheRecords points the folder at an
        // empty directory.
        SetGraphModuleFolder(StageBin);
    }
    void cleanup() { ClosePracticeDb(); }

    void missingModuleLeavesTheRecords()
    {
        QTemporaryDir empty;
        SetGraphModuleFolder(empty.path());
        auto record = showRecords();
        // Runs before any graph opens: a module once loaded stays loaded.
        GraphFactory factory = nullptr;
        if (LoadGraphModule(factory).ok())
            QSKIP("the module is already loaded in this process");
        auto* button = record->findChild<QPushButton*>(QStringLiteral("cmdGraph"));
        button->click();
        QVERIFY(!record->graphWindow());
        QCOMPARE(button->text(), QStringLiteral("グラフなし"));
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().startsWith(QStringLiteral("グラフを表示できません")));
        QVERIFY(record->isVisible());
    }

    void buttonOfTheRecordsWindow()
    {
        auto record = showRecords();
        auto* button = record->findChild<QPushButton*>(QStringLiteral("cmdGraph"));
        QVERIFY(button);
        // The &G in this text is the mnemonic behind the Alt+G that OpenGraph sends.
        QCOMPARE(button->text(), QStringLiteral("グラフ(&G)"));
        QCOMPARE(button->geometry(), QRect(376, 40, 65, 28));
    }

    void showsTheLinesAndTheKeys()
    {
        for (const PracticeRun& run : { Run(6, "A-P", 12), Run(6, "A-P", 10), Run(3, "Q-Z", 8, 2), Run(3, "A-Z", 40, 1),
                 Run(0, "A-Z", 35), Run(0, "A-P", 9), Run(20, "A-Z", 50) })
            QVERIFY(StorePracticeRuns({ run }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        QCOMPARE(graph->windowTitle(), QStringLiteral(" グラフ"));
        QVERIFY(graph->isModal());
        QCOMPARE(graph->parentWidget(), record.get());

        auto* best = graph->findChild<QChartView*>(QStringLiteral("chartBest"));
        QVERIFY(best);
        // The legend names each drill once, however often its line breaks.
        QStringList names;
        for (QLegendMarker* marker : best->chart()->legend()->markers()) {
            if (marker->isVisible())
                names << marker->label();
        }
        QCOMPARE(names, (QStringList { "A-P", "Q-Z", "A-Z" }));
        QMap<QString, QList<qreal>> times;
        for (const auto& [drill, stretches] : LinesByDrill(graph).asKeyValueRange()) {
            for (const QLineSeries* line : stretches) {
                for (const QPointF& point : line->points())
                    times[drill].append(point.y());
            }
        }
        // Only the week, a day's best time: the run of 20 days ago is not drawn.
        QCOMPARE(times.value("A-P"), (QList<qreal> { 10, 9 }));
        QCOMPARE(times.value("Q-Z"), (QList<qreal> { 8 }));
        QCOMPARE(times.value("A-Z"), (QList<qreal> { 40, 35 }));
        // The runs per day as bars, one for every day of the week, the days without a run at zero.
        auto* runs = graph->findChild<QChartView*>(QStringLiteral("chartRuns"));
        QVERIFY(runs);
        auto* bars = qobject_cast<QAreaSeries*>(runs->chart()->series().value(0));
        QVERIFY(bars);
        const QList<QPointF> outline = bars->upperSeries()->points();
        QCOMPARE(outline.size(), 7 * 4);
        QList<qreal> perDay;
        for (qsizetype day = 0; day < 7; ++day)
            perDay.append(outline.at(day * 4 + 1).y());
        QCOMPARE(perDay, (QList<qreal> { 2, 0, 0, 2, 0, 0, 2 }));
        // Today's bar ends inside the axis, not at its edge.
        auto* axis = qobject_cast<QDateTimeAxis*>(runs->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QVERIFY(outline.last().x() < axis->max().toMSecsSinceEpoch());
        QCOMPARE(axis->format(), QStringLiteral("MM/dd"));

        // The keys: Q (3 misses in 3 letters) is the weakest, and painted in the colour of its rate.
        QWidget* keys = graph->findChild<QWidget*>(QStringLiteral("picKeys"));
        QVERIFY(keys && keys->isVisible());
        const QImage picture = keys->grab().toImage();
        const QMetaObject* meta = keys->metaObject();
        QVERIFY(meta);
        const auto sample = [&](QPoint at) { return picture.pixelColor(at * picture.devicePixelRatio()); };
        // Q's key is the first of the top row; A's the first of the middle row, untouched by misses.
        const double scale = 0.75;
        const QPoint qInner(static_cast<int>(0 * scale) + 6, static_cast<int>(0 * scale) + 6);
        const QPoint aInner(static_cast<int>(8 * scale) + 6, static_cast<int>(64 * scale) + 6);
        QCOMPARE(sample(qInner), MissRateColor(0.5));
        QCOMPARE(sample(aInner), MissRateColor(0.0));
        const QString weakest = graph->findChild<QLabel*>(QStringLiteral("lblWeakest"))->text().remove(u'\n');
        QVERIFY2(weakest.startsWith(QStringLiteral("苦手なキー: Q（ミス率 50.0%、360ミリ秒）")), qPrintable(weakest));
        QVERIFY(!graph->findChild<QLabel*>(QStringLiteral("lblEmpty")));

        graph->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        QTRY_VERIFY(!graph->isVisible());
    }

    // Over New Year every date carries its year; over ten years the axis counts months.
    void datesShowTheirYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QString>("format");
        QTest::newRow("one week in May") << QDate(2024, 5, 7) << "1"
                                         << "MM/dd";
        // Three weeks are 21 days, both ends included, so this period starts on 2024/12/21 and
        // crosses the year.
        QTest::newRow("three weeks over New Year") << QDate(2025, 1, 10) << "3"
                                                   << "yyyy/MM/dd";
        QTest::newRow("52 weeks") << QDate(2024, 5, 7) << "52"
                                  << "yyyy/MM/dd";
        QTest::newRow("520 weeks") << QDate(2024, 5, 7) << "520"
                                   << "yyyy/MM";
    }
    void datesShowTheirYear()
    {
        QFETCH(QDate, today);
        QFETCH(QString, weeks);
        QFETCH(QString, format);
        // Moved before the records window is made, so that the period ends on the row's own day.
        m_clock.setMoment(QDateTime(today, QTime(10, 0)));
        // Run counts from Today and cannot reach the row's date, so the run is built by hand. It
        // is needed because a period without runs shows no charts, and then there would be no axis
        // to check.
        QVERIFY(StorePracticeRuns({ PracticeRun { NewRunId(), QDateTime(today, QTime(9, 0)), "A-P", 12,
                                      DrillRun(QDateTime(today, QTime(9, 0)), "A-P", 12).letters } })
                    .ok());
        auto record = showRecords();
        // The weeks are typed in before the graph is opened, since the period is taken from this
        // field.
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(weeks);
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        for (const char* name : { "chartBest", "chartRuns" }) {
            auto* view = graph->findChild<QChartView*>(QLatin1String(name));
            auto* axis = qobject_cast<QDateTimeAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
            QVERIFY(axis);
            QCOMPARE(axis->format(), format);
        }
        m_clock.setMoment(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    }

    // A drill's line joins the days it was run and breaks over the days it was not, where the break
    // shows; a day alone between breaks is marked, lest it vanish.
    void bestTimeLineBreaksWhereNoRuns_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QList<int>>("stretches"); // the A-Z line's, their days
        QTest::addColumn<bool>("marked"); // every day's point drawn
        QTest::newRow("six weeks") << "6" << QList<int> { 3, 2, 2 } << true;
        QTest::newRow("twenty weeks: the lines alone") << "20" << QList<int> { 3, 2, 2 } << false;
        // A day is a sixth of a pixel column: a break of a day or two would not show.
        QTest::newRow("520 weeks") << "520" << QList<int> { 5, 2 } << false;
    }
    void bestTimeLineBreaksWhereNoRuns()
    {
        QFETCH(QString, weeks);
        QFETCH(QList<int>, stretches);
        QFETCH(bool, marked);
        for (const int daysAgo : { 40, 39, 38, 36, 35, 5, 4 })
            QVERIFY(StorePracticeRuns({ Run(daysAgo, "A-Z", 30 + daysAgo % 7) }).ok());
        QVERIFY(StorePracticeRuns({ Run(20, "A-P", 12) }).ok());
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(weeks);
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        const QMap<QString, QList<QLineSeries*>> lines = LinesByDrill(graph);
        QList<int> sizes;
        for (const QLineSeries* line : lines.value("A-Z")) {
            sizes.append(static_cast<int>(line->count()));
            QCOMPARE(line->pointsVisible(), marked);
        }
        QCOMPARE(sizes, stretches);
        const QList<QLineSeries*> alone = lines.value("A-P");
        QCOMPARE(alone.size(), 1);
        QCOMPARE(alone.first()->count(), 1);
        QCOMPARE(DayOf(alone.first()->at(0).x()), Today.addDays(-20));
        QCOMPARE(alone.first()->at(0).y(), 12.0);
        QVERIFY(alone.first()->pointsVisible());
        // Q-Z, never run, keeps its place in the legend with a line of no points.
        QCOMPARE(lines.value("Q-Z").size(), 1);
        QCOMPARE(lines.value("Q-Z").first()->count(), 0);
    }

    // Every tick of the date axis names the day it stands at, over a change to or from summer time
    // too: the days are placed 24 hours apart.
    void dateTicksKeepTheirDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2024, 4, 20);
        QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin") << QDate(2023, 11, 20);
        QTest::newRow("Sydney, autumn") << QByteArray("Australia/Sydney") << QDate(2024, 4, 20);
    }
    void dateTicksKeepTheirDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        const QByteArray zoneBefore = qgetenv("TZ");
        const auto restore = qScopeGuard([&] {
            zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
            tzset();
            m_clock.setMoment(QDateTime(Today, QTime(10, 0)));
        });
        qputenv("TZ", zone);
        tzset();
        m_clock.setMoment(QDateTime(today, QTime(10, 0)));
        QVERIFY(StorePracticeRuns({ DrillRun(QDateTime(today, QTime(9, 0)), "A-P", 12) }).ok());
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(QStringLiteral("6"));
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* view = graph->findChild<QChartView*>(QStringLiteral("chartRuns"));
        auto* axis = qobject_cast<QDateTimeAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->tickCount(), 8);
        const qreal min = static_cast<qreal>(axis->min().toMSecsSinceEpoch());
        const qreal step = (static_cast<qreal>(axis->max().toMSecsSinceEpoch()) - min) / 7;
        for (int i = 0; i < 8; ++i)
            QCOMPARE(DayOf(min + i * step), today.addDays(-41 + 6 * i));
    }

    // Times are whole seconds, and so are the labels of their axis: none is repeated.
    void wholeSecondTicks_data()
    {
        QTest::addColumn<QList<int>>("seconds");
        QTest::newRow("0 and 1 s") << QList<int> { 0, 1 };
        QTest::newRow("0 s alone") << QList<int> { 0 };
        QTest::newRow("3 s") << QList<int> { 3 };
        QTest::newRow("45 s") << QList<int> { 12, 45 };
    }
    void wholeSecondTicks()
    {
        QFETCH(QList<int>, seconds);
        for (qsizetype i = 0; i < seconds.size(); ++i)
            QVERIFY(StorePracticeRuns({ Run(int(i), "A-Z", seconds[i]) }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* view = graph->findChild<QChartView*>(QStringLiteral("chartBest"));
        auto* axis = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->tickType(), QValueAxis::TicksFixed);
        QVERIFY(axis->tickCount() >= 2);
        QVERIFY(axis->max() >= *std::max_element(seconds.begin(), seconds.end()));
        QStringList labels;
        for (int i = 0; i < axis->tickCount(); ++i) {
            const qreal tick = axis->min() + i * (axis->max() - axis->min()) / (axis->tickCount() - 1);
            QVERIFY2(qFuzzyCompare(tick + 1, std::round(tick) + 1), qPrintable(QString::number(tick)));
            labels.append(QString::asprintf(qPrintable(axis->labelFormat()), static_cast<int>(std::round(tick))));
        }
        QCOMPARE(labels.removeDuplicates(), 0);
    }

    // Ten years on a chart 700 pixels wide: a bar to a pixel column, as high as the most runs of a
    // day in it, and nothing of the runs lost; a day of none where no day of the column had any.
    void barsOfLongPeriodsFitThePixels()
    {
        QList<PracticeRun> runs;
        for (int i = 0; i < 5; ++i)
            runs.append(Run(100, "A-Z", 30 + i));
        runs.append(Run(101, "A-P", 12));
        for (int i = 0; i < 2; ++i)
            runs.append(Run(2000, "Q-Z", 9 + i));
        QVERIFY(StorePracticeRuns(runs).ok());
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(QStringLiteral("520"));
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* view = graph->findChild<QChartView*>(QStringLiteral("chartRuns"));
        auto* bars = qobject_cast<QAreaSeries*>(view->chart()->series().value(0));
        QVERIFY(bars);
        const QList<QPointF> outline = bars->upperSeries()->points();
        const qreal columns = view->chart()->plotArea().width();
        QVERIFY(columns > 500);
        QVERIFY2(outline.size() <= 2 * columns + 2, qPrintable(QString::number(outline.size())));
        QCOMPARE(HeightAt(outline, Noon(Today.addDays(-100))), 5.0);
        QCOMPARE(HeightAt(outline, Noon(Today.addDays(-2000))), 2.0);
        QCOMPARE(HeightAt(outline, Noon(Today.addDays(-1000))), 0.0);
        // Each step of the outline is a whole column of the plot wide.
        auto* axis = qobject_cast<QDateTimeAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
        const qreal column
            = qreal(axis->max().toMSecsSinceEpoch() - axis->min().toMSecsSinceEpoch()) / std::floor(columns);
        for (qsizetype i = 1; i < outline.size(); ++i) {
            const qreal width = outline[i].x() - outline[i - 1].x();
            QVERIFY(width == 0 || width >= column * 0.999);
        }
    }

    // The weakest keys' line breaks between two keys' figures, never inside one.
    void weakestLineBreaksBetweenKeys()
    {
        // Six runs over three days, with 1 to 6 misses of Q, give the label enough figures to need
        // more than one line.
        for (int i = 0; i < 6; ++i)
            QVERIFY(StorePracticeRuns({ Run(i % 3, "A-Z", 40 + i, 1 + i) }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* label = graph->findChild<QLabel*>(QStringLiteral("lblWeakest"));
        const QStringList lines = label->text().split(u'\n');
        // With a single line the checks below would prove nothing about where the text breaks.
        QVERIFY2(lines.size() > 1, qPrintable(label->text()));
        for (const QString& line : lines) {
            // A line that holds the start of a key's figures holds their end too, and fits.
            QCOMPARE(line.count(u'（'), line.count(u'）'));
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(line) <= label->width());
        }
        // Every line is painted whole, and none under the buttons.
        QVERIFY(QFontMetrics(label->font()).lineSpacing() * lines.size() <= label->height());
        for (const QPushButton* button : graph->findChildren<QPushButton*>())
            QVERIFY2(!label->geometry().intersects(button->geometry()), qPrintable(button->text()));
    }

    // The romaji drills have a page of their own: speed and accuracy day by day, the weakest kana.
    void romajiPage()
    {
        const QDateTime moment(Today.addDays(-1), QTime(9, 0));
        // One drill of two kana, with 10 keys, 2 of them misses, in 3000 ms. Both misses belong to
        // し; か has none and so is missing from the weakest kana below.
        WordRun run { NewRunId(), moment, QStringLiteral("自分"), 1, 2, 10, 2, 3000,
            { KanaStroke { 0, 0, QStringLiteral("し"), QStringLiteral("shi"), 2, -1 },
                KanaStroke { 0, 1, QStringLiteral("か"), QStringLiteral("ka"), 0, 400 } } };
        QVERIFY(StoreRuns(PendingRuns { {}, { run } }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* page = graph->findChild<QPushButton*>(QStringLiteral("cmdPage"));
        QVERIFY(page);
        // Only romaji drills in the period: their page first.
        QVERIFY(graph->findChild<QWidget*>(QStringLiteral("pageWords"))->isVisible());
        auto* view = graph->findChild<QChartView*>(QStringLiteral("chartWords"));
        QVERIFY(view);
        QList<QList<QPointF>> points;
        for (QAbstractSeries* series : view->chart()->series())
            points << static_cast<QLineSeries*>(series)->points();
        QCOMPARE(points.size(), 2);
        // The first series is speed in kana per minute: 2 kana × 60 / 3 s = 40. The second is
        // accuracy in percent.
        QCOMPARE(points.at(0).value(0).y(), 40.0); // 2 kana in 3 s
        QCOMPARE(points.at(1).value(0).y(), 80.0); // 8 of 10 keys right
        QCOMPARE(graph->findChild<QLabel*>(QStringLiteral("lblWeakestKana"))->text(),
            QStringLiteral("苦手なかな: し（ミス率 66.7%）"));
        // The button switches to the other page, which can be reached even though no letter drill
        // is stored.
        QTest::mouseClick(page, Qt::LeftButton);
        QVERIFY(graph->findChild<QWidget*>(QStringLiteral("pageAlphabet"))->isVisible());
    }

    // With drills of both kinds in the period, the graph opens on the page of the drills the records
    // window shows.
    void opensOnThePageOfTheRecords_data()
    {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("graph");
        QTest::newRow("英字") << QStringLiteral("optPage_0") << QStringLiteral("pageAlphabet");
        QTest::newRow("日本語") << QStringLiteral("optPage_1") << QStringLiteral("pageWords");
    }
    void opensOnThePageOfTheRecords()
    {
        QFETCH(QString, records);
        QFETCH(QString, graph);
        QVERIFY(StorePracticeRuns({ Run(1, "A-Z", 30) }).ok());
        const QDateTime moment(Today.addDays(-1), QTime(9, 0));
        WordRun run { NewRunId(), moment, QStringLiteral("自分"), 1, 1, 3, 0, 3000,
            { KanaStroke { 0, 0, QStringLiteral("し"), QStringLiteral("shi"), 0, -1 } } };
        QVERIFY(StoreRuns(PendingRuns { {}, { run } }).ok());
        auto record = showRecords();
        record->findChild<QRadioButton*>(records)->click();
        QDialog* window = OpenGraph(*record);
        QVERIFY(window);
        QVERIFY(window->findChild<QWidget*>(graph)->isVisible());
    }

    // Romaji and kana input apart, each chart and weakest kana named by its input, on one page.
    void bothInputsApart()
    {
        const QDateTime moment(Today.addDays(-1), QTime(9, 0));
        WordRun romaji { NewRunId(), moment, QStringLiteral("自分"), 1, 2, 10, 2, 3000,
            { KanaStroke { 0, 0, QStringLiteral("し"), QStringLiteral("shi"), 2, -1 },
                KanaStroke { 0, 1, QStringLiteral("か"), QStringLiteral("ka"), 0, 400 } } };
        WordRun kana { NewRunId(), moment.addSecs(60), QStringLiteral("ホーム段"), 1, 3, 4, 1, 6000,
            { KanaStroke { 0, 0, QStringLiteral("が"), QStringLiteral("か゛"), 1, -1 },
                KanaStroke { 0, 1, QStringLiteral("き"), QStringLiteral("き"), 0, 400 },
                KanaStroke { 0, 2, QStringLiteral("し"), QStringLiteral("し"), 0, 300 } } };
        kana.input = KanaInput::Kana;
        QVERIFY(StoreRuns(PendingRuns { {}, { romaji, kana } }).ok());
        QVERIFY(StorePracticeRuns({ Run(0, "A-Z", 35) }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* page = graph->findChild<QPushButton*>(QStringLiteral("cmdPage"));
        QCOMPARE(page->text(), QStringLiteral("ローマ字/かな(&W)"));
        QVERIFY(page->width() >= page->sizeHint().width());
        QTest::mouseClick(page, Qt::LeftButton);
        QWidget* words = graph->findChild<QWidget*>(QStringLiteral("pageWords"));
        QVERIFY(words->isVisible());

        const struct {
            const char* chart;
            const char* label;
            const char* title;
            qreal perMinute;
            QString weakest;
        } inputs[] = {
            { "chartWords", "lblWeakestKana", "ローマ字入力: 1日のかな/分と正確さ", 40,
                QStringLiteral("苦手なかな（ローマ字入力）: し（ミス率 66.7%）") },
            { "chartKanaInput", "lblWeakestKanaInput", "かな入力: 1日のかな/分と正確さ", 30,
                QStringLiteral("苦手なかな（かな入力）: が（ミス率 50.0%）") },
        };
        QList<QRect> taken;
        for (const auto& input : inputs) {
            auto* view = words->findChild<QChartView*>(QLatin1String(input.chart));
            QVERIFY2(view && view->isVisible(), input.chart);
            QCOMPARE(view->chart()->title(), QString::fromUtf8(input.title));
            auto* speed = static_cast<QLineSeries*>(view->chart()->series().value(0));
            QCOMPARE(speed->objectName(), QStringLiteral("kanaPerMinute"));
            QCOMPARE(speed->points().value(0).y(), input.perMinute);
            auto* label = words->findChild<QLabel*>(QLatin1String(input.label));
            QVERIFY2(label && label->isVisible(), input.label);
            QCOMPARE(label->text(), input.weakest);
            taken << view->geometry() << label->geometry();
        }
        // Nothing covers another, nor the buttons.
        for (const QPushButton* button : graph->findChildren<QPushButton*>())
            taken << button->geometry();
        for (qsizetype a = 0; a < taken.size(); ++a) {
            for (qsizetype b = a + 1; b < taken.size(); ++b)
                QVERIFY2(!taken[a].intersects(taken[b]), qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
        }
    }

    // The romaji page's lines break over the days without a drill, as the alphabet's do.
    void romajiLinesBreakLikewise()
    {
        for (const int daysAgo : { 10, 9, 1 }) {
            const QDateTime moment(Today.addDays(-daysAgo), QTime(9, 0));
            WordRun run { NewRunId(), moment, QStringLiteral("自分"), 1, 1, 2, 0, 3000,
                { KanaStroke { 0, 0, QStringLiteral("か"), QStringLiteral("ka"), 0, -1 } } };
            QVERIFY(StoreRuns(PendingRuns { {}, { run } }).ok());
        }
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(QStringLiteral("2"));
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* view = graph->findChild<QChartView*>(QStringLiteral("chartWords"));
        QVERIFY(view);
        QMap<QString, QList<qsizetype>> stretches;
        for (QAbstractSeries* series : view->chart()->series())
            stretches[series->objectName()].append(static_cast<QLineSeries*>(series)->count());
        QCOMPARE(stretches.value("kanaPerMinute"), (QList<qsizetype> { 2, 1 }));
        QCOMPARE(stretches.value("accuracy"), (QList<qsizetype> { 2, 1 }));
    }

    // Two ways to an empty graph: a week that the only run, 20 days old, falls outside of, and
    // zero weeks, where the period has no days at all.
    void emptyPeriodSaysSo_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::newRow("no run in the week") << "1";
        QTest::newRow("no day listed") << "0";
    }
    void emptyPeriodSaysSo()
    {
        QFETCH(QString, weeks);
        QVERIFY(StorePracticeRuns({ Run(20, "A-Z", 50) }).ok());
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(weeks);
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* empty = graph->findChild<QLabel*>(QStringLiteral("lblEmpty"));
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("この期間の記録はありません。"));
        // Charts and keys are absent, not merely hidden, when there is nothing to draw.
        QVERIFY(!graph->findChild<QChartView*>());
        QVERIFY(!graph->findChild<QWidget*>(QStringLiteral("picKeys")));
    }

    void weeksOfTheRecordsWindow_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QString>("period");
        // The period includes today, so three weeks start 20 days back, on 2024/04/17, and one
        // week starts 6 days back, on 2024/05/01.
        QTest::newRow("three weeks") << "3"
                                     << "2024/04/17 から 2024/05/07 まで";
        QTest::newRow("no number: one week") << "x"
                                             << "2024/05/01 から 2024/05/07 まで";
    }
    void weeksOfTheRecordsWindow()
    {
        QFETCH(QString, weeks);
        QFETCH(QString, period);
        // The older run falls exactly on the first day of the three weeks and the newer on
        // 2024/05/06, so both rows have a run in their period.
        QVERIFY(StorePracticeRuns({ Run(20, "A-Z", 50) }).ok());
        QVERIFY(StorePracticeRuns({ Run(1, "A-Z", 44) }).ok());
        auto record = showRecords();
        record->findChild<QLineEdit*>(QStringLiteral("txtWeekNum"))->setText(weeks);
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        QCOMPARE(graph->findChild<QLabel*>(QStringLiteral("lblPeriod"))->text(), period);
    }
};

QTEST_MAIN(tst_graph)
#include "tst_graph.moc"
