#include "graphwindow.h"

#include "keypicture.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace keyflow {

namespace {

    constexpr int Width = 720;
    constexpr int Height = 600;
    // Up to about two months every day's point is drawn; beyond that the lines alone.
    constexpr qsizetype MarkedDays = 62;

    const QColor DrillColors[GraphDrillCount] = { QColor(32, 96, 200), QColor(0, 150, 80), QColor(210, 60, 40) };

    qreal DayX(const QDate& day)
    {
        return static_cast<qreal>(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }

    QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect, const QFont& font)
    {
        auto* label = new QLabel(text, parent);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(rect);
        label->setFont(font);
        return label;
    }

    QChartView* addChartView(QWidget* parent, const char* name, const QRect& rect, const QFont& font)
    {
        auto* chart = new QChart();
        chart->setMargins(QMargins(4, 2, 8, 2));
        chart->setBackgroundRoundness(0);
        chart->legend()->setFont(font);
        chart->setTitleFont(font);
        auto* view = new QChartView(chart, parent);
        view->setObjectName(QLatin1String(name));
        view->setGeometry(rect);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    QDateTimeAxis* addDateAxis(QChart* chart, const GraphData& data, const QFont& font)
    {
        auto* axis = new QDateTimeAxis();
        axis->setFormat(QStringLiteral("MM/dd"));
        axis->setLabelsFont(font);
        // Up to eight days every tick falls on a day; a single day gets a day on either side.
        const QDate from = data.from < data.to ? data.from : data.from.addDays(-1);
        const QDate to = data.from < data.to ? data.to : data.to.addDays(1);
        axis->setTickCount(static_cast<int>(std::clamp<qint64>(from.daysTo(to) + 1, 2, 8)));
        axis->setRange(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
        chart->addAxis(axis, Qt::AlignBottom);
        return axis;
    }

    QValueAxis* addValueAxis(QChart* chart, const QString& title, int largest, const QFont& font)
    {
        auto* axis = new QValueAxis();
        axis->setTitleText(title);
        axis->setTitleFont(font);
        axis->setLabelsFont(font);
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setRange(0, std::max(1, static_cast<int>(std::ceil(largest * 1.1))));
        axis->applyNiceNumbers();
        chart->addAxis(axis, Qt::AlignLeft);
        return axis;
    }

    void attach(QChart* chart, QXYSeries* series, QAbstractAxis* x, QAbstractAxis* y)
    {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

} // namespace

frmGraph::frmGraph(const GraphData& graph, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral(" グラフ"));
    setFixedSize(Width, Height);
    setFont(graph.captionFont);

    const QLocale c = QLocale::c();
    const QString period = QStringLiteral("%1 から %2 まで")
                               .arg(c.toString(graph.from, u"yyyy/MM/dd"), c.toString(graph.to, u"yyyy/MM/dd"));
    addLabel(this, "lblPeriod", graph.from <= graph.to ? period : QString(), QRect(8, 6, 704, 18), graph.textFont);

    if (graph.isEmpty()) {
        QLabel* empty = addLabel(this, "lblEmpty", QStringLiteral("この期間の記録はありません。"),
            QRect(8, 28, 704, Height - 80), graph.textFont);
        empty->setAlignment(Qt::AlignCenter);
    } else {
        buildCharts(graph);
        buildKeys(graph);
    }

    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(Width - 73, Height - 34, 65, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close->setFocus();
}

void frmGraph::buildCharts(const GraphData& graph)
{
    const bool marked = graph.days.size() <= MarkedDays;

    QChartView* best = addChartView(this, "chartBest", QRect(8, 26, 704, 236), graph.textFont);
    QChart* chart = best->chart();
    chart->setTitle(QStringLiteral("ドリルごとの1日の最高タイム"));
    QDateTimeAxis* days = addDateAxis(chart, graph, graph.textFont);
    int slowest = 1;
    for (const GraphDay& day : graph.days) {
        for (int seconds : day.best)
            slowest = std::max(slowest, seconds);
    }
    QValueAxis* seconds = addValueAxis(chart, QStringLiteral("秒"), slowest, graph.textFont);
    for (int i = 0; i < GraphDrillCount; ++i) {
        auto* line = new QLineSeries();
        line->setName(QLatin1String(Drills[static_cast<size_t>(i)].target));
        line->setObjectName(QLatin1String(Drills[static_cast<size_t>(i)].target));
        line->setPen(QPen(DrillColors[i], 2));
        line->setPointsVisible(marked);
        // All points at once: appending one by one makes the series signal each of them.
        QList<QPointF> points;
        for (const GraphDay& day : graph.days) {
            if (day.best[static_cast<size_t>(i)] >= 0)
                points.append(QPointF(DayX(day.day), day.best[static_cast<size_t>(i)]));
        }
        line->replace(points);
        attach(chart, line, days, seconds);
    }

    QChartView* runs = addChartView(this, "chartRuns", QRect(8, 264, 704, 130), graph.textFont);
    chart = runs->chart();
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("1日の練習回数"));
    days = addDateAxis(chart, graph, graph.textFont);
    int most = 1;
    for (const GraphDay& day : graph.days)
        most = std::max(most, day.runs);
    QValueAxis* counts = addValueAxis(chart, QStringLiteral("回"), most, graph.textFont);
    // A low chart: few ticks, so that the numbers are not squeezed out.
    const int top = std::max(2, static_cast<int>(std::ceil(most * 1.1)));
    counts->setRange(0, top + top % 2);
    counts->setTickCount(3);
    auto* line = new QLineSeries();
    line->setName(QStringLiteral("回数"));
    line->setObjectName(QStringLiteral("runs"));
    line->setPen(QPen(QColor(90, 90, 90), 2));
    line->setPointsVisible(marked);
    QList<QPointF> points;
    for (const GraphDay& day : graph.days)
        points.append(QPointF(DayX(day.day), day.runs));
    line->replace(points);
    attach(chart, line, days, counts);
}

void frmGraph::buildKeys(const GraphData& graph)
{
    auto* keys = new KeyPicture(graph.letters, graph.textFont, this);
    keys->setGeometry(8, 400, 480, 142);

    const QString legend = QStringLiteral("キーの色: ミス率\n"
                                          "（打った文字あたりのミス）\n"
                                          "　緑 なし→黄→赤 8回に1回以上\n"
                                          "　灰色 打っていない\n"
                                          "キーの数字: 1文字の時間の\n"
                                          "中央値（ミリ秒）");
    QLabel* explanation = addLabel(this, "lblLegend", legend, QRect(494, 404, 218, 136), graph.textFont);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel* weakest = addLabel(this, "lblWeakest", graph.weakestText, QRect(8, 544, 630, 52), graph.textFont);
    weakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    weakest->setWordWrap(true);
}

} // namespace keyflow

extern "C" Q_DECL_EXPORT QDialog* keyflow_create_graph(const keyflow::GraphData& graph, QWidget* parent)
{
    return new keyflow::frmGraph(graph, parent);
}
