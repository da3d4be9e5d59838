// The graph window, opened from the records window on a real database, through the real module.
#include "fakes.h"
#include "frmrecord.h"
#include "graphbuilder.h"
#include "graphmodule.h"
#include "storefixture.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDialog>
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
        QString error;
        if (LoadGraphModule(error))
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
        auto* runs = graph->findChild<QChartView*>(QStringLiteral("chartRuns"));
        QVERIFY(runs);
        const QList<QPointF> perDay = static_cast<QLineSeries*>(runs->chart()->series().value(0))->points();
        QCOMPARE(perDay.size(), 3);
        QCOMPARE(perDay.at(0).y(), 2.0);
        QCOMPARE(perDay.at(1).y(), 2.0);
        QCOMPARE(perDay.at(2).y(), 2.0);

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
        QCOMPARE(sample(qInner), MissRateColor(1.0));
        QCOMPARE(sample(aInner), MissRateColor(0.0));
        const QString weakest = graph->findChild<QLabel*>(QStringLiteral("lblWeakest"))->text();
        QVERIFY2(weakest.startsWith(QStringLiteral("苦手なキー: Q（ミス率 100.0%、360ミリ秒）")), qPrintable(weakest));
        QVERIFY(!graph->findChild<QLabel*>(QStringLiteral("lblEmpty")));

        graph->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        QTRY_VERIFY(!graph->isVisible());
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
