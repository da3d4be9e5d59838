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
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QDate Today(2024, 5, 7);

PracticeRun Run(int daysAgo, const QString& target, qint32 seconds, int missesOfQ = 0)
{
    const QString letters = target == QStringLiteral("A-P") ? QStringLiteral("ABCDEFGHIJKLMNOP")
        : target == QStringLiteral("Q-Z")                   ? QStringLiteral("QRSTUVWXYZ")
                                                            : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    PracticeRun run { NewRunId(), QDateTime(Today.addDays(-daysAgo), QTime(9, 0).addSecs(seconds)), target, seconds,
        {} };
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const char letter = static_cast<char>(letters.at(i).unicode());
        run.letters.append(LetterStroke { letter, letter == 'Q' ? missesOfQ : 0, i == 0 ? -1 : 200 + 10 * int(i) });
    }
    return run;
}

QDialog* OpenGraph(frmRecord& record)
{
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
    TestClock m_clock { QDateTime(QDate(2024, 5, 7), QTime(10, 0)) };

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
        QStringList names;
        QList<QList<QPointF>> points;
        for (QAbstractSeries* series : best->chart()->series()) {
            names << series->name();
            points << static_cast<QLineSeries*>(series)->points();
        }
        QCOMPARE(names, (QStringList { "A-P", "Q-Z", "A-Z" }));
        // Only the week: the run of 20 days ago is not drawn.
        QCOMPARE(points.at(0).size(), 2);
        QCOMPARE(points.at(0).at(0).y(), 10.0);
        QCOMPARE(points.at(0).at(1).y(), 9.0);
        QCOMPARE(points.at(1).size(), 1);
        QCOMPARE(points.at(2).size(), 2);
        QCOMPARE(points.at(2).at(1).y(), 35.0);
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
        m_clock.setMoment(QDateTime(today, QTime(10, 0)));
        QVERIFY(StorePracticeRuns({ PracticeRun { NewRunId(), QDateTime(today, QTime(9, 0)), "A-P", 12,
                                      DrillRun(QDateTime(today, QTime(9, 0)), "A-P", 12).letters } })
                    .ok());
        auto record = showRecords();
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

    // The weakest keys' line breaks between two keys' figures, never inside one.
    void weakestLineBreaksBetweenKeys()
    {
        for (int i = 0; i < 6; ++i)
            QVERIFY(StorePracticeRuns({ Run(i % 3, "A-Z", 40 + i, 1 + i) }).ok());
        auto record = showRecords();
        QDialog* graph = OpenGraph(*record);
        QVERIFY(graph);
        auto* label = graph->findChild<QLabel*>(QStringLiteral("lblWeakest"));
        const QStringList lines = label->text().split(u'\n');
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
        QCOMPARE(points.at(0).value(0).y(), 40.0); // 2 kana in 3 s
        QCOMPARE(points.at(1).value(0).y(), 80.0); // 8 of 10 keys right
        QCOMPARE(graph->findChild<QLabel*>(QStringLiteral("lblWeakestKana"))->text(),
            QStringLiteral("苦手なかな: し（ミス率 66.7%）"));
        QTest::mouseClick(page, Qt::LeftButton);
        QVERIFY(graph->findChild<QWidget*>(QStringLiteral("pageAlphabet"))->isVisible());
    }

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
        QVERIFY(!graph->findChild<QChartView*>());
        QVERIFY(!graph->findChild<QWidget*>(QStringLiteral("picKeys")));
    }

    void weeksOfTheRecordsWindow_data()
    {
        QTest::addColumn<QString>("weeks");
        QTest::addColumn<QString>("period");
        QTest::newRow("three weeks") << "3"
                                     << "2024/04/17 から 2024/05/07 まで";
        QTest::newRow("no number: one week") << "x"
                                             << "2024/05/01 から 2024/05/07 まで";
    }
    void weeksOfTheRecordsWindow()
    {
        QFETCH(QString, weeks);
        QFETCH(QString, period);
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
