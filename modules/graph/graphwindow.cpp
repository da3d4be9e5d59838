// The graph window's pages, charts and buttons, built from the data the program hands the module.
#include "graphwindow.h"

#include "keypicture.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedWidget>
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

    // A day's point stands at its noon, its bar fills it from morning to night but for a gap.
    qreal DayX(const QDate& day, int hour = 12)
    {
        return static_cast<qreal>(QDateTime(day, QTime(hour, 0)).toMSecsSinceEpoch());
    }

    // The figures of one item each, filled into lines of the width: a line breaks between two items,
    // never inside one, as a text layout would for Japanese text.
    QString UnbrokenParts(const QString& lead, const QStringList& parts, const QFont& font, int width)
    {
        const QFontMetrics metrics(font);
        QStringList lines { lead };
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString piece = parts.at(i) + (i + 1 < parts.size() ? QStringLiteral("、") : QString());
            if (lines.last().size() > lead.size() * (lines.size() == 1)
                && metrics.horizontalAdvance(lines.last() + piece) > width)
                lines.append(QString());
            lines.last() += piece;
        }
        return lines.join(u'\n');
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
        // Every day of the period whole, the last one (today) to its end, so that no point or bar
        // is cut at an edge. A period across New Year shows the year in every date, a long one
        // the months.
        const QDate from = data.from;
        const QDate to = data.to.addDays(1);
        const qint64 days = from.daysTo(to);
        if (days > 400)
            axis->setFormat(QStringLiteral("yyyy/MM"));
        else if (from.year() != data.to.year())
            axis->setFormat(QStringLiteral("yyyy/MM/dd"));
        else
            axis->setFormat(QStringLiteral("MM/dd"));
        axis->setLabelsFont(font);
        axis->setTickCount(static_cast<int>(std::clamp<qint64>(days + 1, 2, days > 400 ? 6 : 8)));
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

    // The pages fill the window; the buttons stand in front of them.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setGeometry(0, 0, Width, Height);
    m_pages->lower();
    m_pages->addWidget(buildAlphabetPage(graph));
    m_pages->addWidget(buildWordsPage(graph));

    m_cmdPage = new QPushButton(this);
    m_cmdPage->setObjectName(QStringLiteral("cmdPage"));
    m_cmdPage->setGeometry(Width - 184, Height - 34, 105, 28);
    connect(m_cmdPage, &QPushButton::clicked, this, [this] { showPage(1 - m_pages->currentIndex()); });
    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(Width - 73, Height - 34, 65, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The page of the drills the period holds: the alphabet's unless there are romaji drills alone.
    showPage(graph.isEmpty() && !graph.wordDays.isEmpty() ? 1 : 0);
    close->setFocus();
}

void frmGraph::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_cmdPage->setText(page == 0 ? QStringLiteral("ローマ字(&W)") : QStringLiteral("アルファベット(&A)"));
}

QWidget* frmGraph::buildAlphabetPage(const GraphData& graph)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("pageAlphabet"));
    if (graph.isEmpty()) {
        QLabel* empty = addLabel(page, "lblEmpty", QStringLiteral("この期間の記録はありません。"),
            QRect(8, 28, 704, Height - 80), graph.textFont);
        empty->setAlignment(Qt::AlignCenter);
    } else {
        buildCharts(page, graph);
        buildKeys(page, graph);
    }
    return page;
}

QWidget* frmGraph::buildWordsPage(const GraphData& graph)
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("pageWords"));
    if (graph.wordDays.isEmpty()) {
        QLabel* empty = addLabel(page, "lblWordsEmpty", QStringLiteral("この期間のローマ字練習の記録はありません。"),
            QRect(8, 28, 704, Height - 80), graph.textFont);
        empty->setAlignment(Qt::AlignCenter);
        return page;
    }
    const bool marked = graph.wordDays.size() <= MarkedDays;
    QChartView* view = addChartView(page, "chartWords", QRect(8, 26, 704, 420), graph.textFont);
    QChart* chart = view->chart();
    chart->setTitle(QStringLiteral("ローマ字練習: 1日のかな/分と正確さ"));
    QDateTimeAxis* days = addDateAxis(chart, graph, graph.textFont);
    double fastest = 1;
    for (const GraphWordDay& day : graph.wordDays)
        fastest = std::max(fastest, day.kanaPerMinute);
    QValueAxis* speed
        = addValueAxis(chart, QStringLiteral("かな/分"), static_cast<int>(std::ceil(fastest)), graph.textFont);
    auto* accuracyAxis = new QValueAxis();
    accuracyAxis->setTitleText(QStringLiteral("正確さ（%）"));
    accuracyAxis->setTitleFont(graph.textFont);
    accuracyAxis->setLabelsFont(graph.textFont);
    accuracyAxis->setLabelFormat(QStringLiteral("%d"));
    accuracyAxis->setRange(0, 100);
    chart->addAxis(accuracyAxis, Qt::AlignRight);
    auto* kana = new QLineSeries();
    kana->setName(QStringLiteral("かな/分"));
    kana->setObjectName(QStringLiteral("kanaPerMinute"));
    kana->setPen(QPen(QColor(32, 96, 200), 2));
    kana->setPointsVisible(marked);
    auto* accuracy = new QLineSeries();
    accuracy->setName(QStringLiteral("正確さ"));
    accuracy->setObjectName(QStringLiteral("accuracy"));
    accuracy->setPen(QPen(QColor(0, 150, 80), 2));
    accuracy->setPointsVisible(marked);
    QList<QPointF> speeds;
    QList<QPointF> accuracies;
    for (const GraphWordDay& day : graph.wordDays) {
        speeds.append(QPointF(DayX(day.day), day.kanaPerMinute));
        accuracies.append(QPointF(DayX(day.day), day.accuracy));
    }
    kana->replace(speeds);
    accuracy->replace(accuracies);
    attach(chart, kana, days, speed);
    attach(chart, accuracy, days, accuracyAxis);

    const QRect weakestRect(8, 454, 630, 80);
    QLabel* weakest = addLabel(page, "lblWeakestKana",
        UnbrokenParts(graph.weakestKanaLead, graph.weakestKanaParts, graph.textFont, weakestRect.width()), weakestRect,
        graph.textFont);
    weakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return page;
}

void frmGraph::buildCharts(QWidget* page, const GraphData& graph)
{
    const bool marked = graph.days.size() <= MarkedDays;

    QChartView* best = addChartView(page, "chartBest", QRect(8, 26, 704, 226), graph.textFont);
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
        line->setName(graph.drillNames[static_cast<size_t>(i)]);
        line->setObjectName(graph.drillNames[static_cast<size_t>(i)]);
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

    QChartView* runs = addChartView(page, "chartRuns", QRect(8, 254, 704, 120), graph.textFont);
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
    // A bar for every day of the period, a day without runs a bar of none: the outline of the bars
    // is one series, filled down to the axis.
    auto* outline = new QLineSeries();
    outline->setObjectName(QStringLiteral("runs"));
    QList<QPointF> points;
    points.reserve(graph.days.size() * 4);
    for (const GraphDay& day : graph.days) {
        const qreal start = DayX(day.day, 2);
        const qreal end = DayX(day.day, 22);
        points << QPointF(start, 0) << QPointF(start, day.runs) << QPointF(end, day.runs) << QPointF(end, 0);
    }
    outline->replace(points);
    auto* bars = new QAreaSeries(outline);
    bars->setName(QStringLiteral("回数"));
    bars->setObjectName(QStringLiteral("bars"));
    bars->setPen(QPen(QColor(70, 70, 70), 1));
    bars->setBrush(QColor(110, 110, 110));
    chart->addSeries(bars);
    bars->attachAxis(days);
    bars->attachAxis(counts);
}

void frmGraph::buildKeys(QWidget* page, const GraphData& graph)
{
    auto* keys = new KeyPicture(graph.letters, graph.textFont, page);
    keys->setGeometry(8, 380, 480, 142);

    const QString legend = QStringLiteral("キーの色: ミス率\n"
                                          "（その文字で押したキーのうちミスの割合）\n"
                                          "　緑 なし→黄→赤 1割以上\n"
                                          "　灰色 打っていない\n"
                                          "キーの数字: 1文字の時間の\n"
                                          "平均（ミリ秒）");
    QLabel* explanation = addLabel(page, "lblLegend", legend, QRect(494, 384, 218, 136), graph.textFont);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation->setWordWrap(true);

    // The weakest keys' line keeps left of the buttons below it, on up to four lines.
    const QRect weakestRect(8, 526, Width - 200, Height - 528);
    QLabel* weakest = addLabel(page, "lblWeakest",
        UnbrokenParts(graph.weakestLead, graph.weakestParts, graph.textFont, weakestRect.width()), weakestRect,
        graph.textFont);
    weakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

} // namespace keyflow

extern "C" Q_DECL_EXPORT QDialog* keyflow_create_graph(const keyflow::GraphData& graph, QWidget* parent)
{
    return new keyflow::frmGraph(graph, parent);
}
