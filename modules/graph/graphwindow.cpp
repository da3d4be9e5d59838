// The graph window the module builds: a page of the alphabet drills and one of the Japanese drills.
#include "graphwindow.h"

#include "graphscale.h"
#include "keypicture.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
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

    // The 704-pixel rectangles below are this width less a margin of 8 on either side, so a new
    // width means changing them too.
    constexpr int Width = 720;
    constexpr int Height = 600;
    // Up to about two months every day's point is drawn; beyond that the lines alone.
    constexpr qsizetype MarkedDays = 62;

    const QColor DrillColors[GraphDrillCount] = { QColor(32, 96, 200), QColor(0, 150, 80), QColor(210, 60, 40) };
    const QColor BarEdge(70, 70, 70);
    const QColor BarFill(110, 110, 110);

    // The figures of one item each, filled into lines of the width: a line breaks between two items,
    // never inside one, as a text layout would for Japanese text.
    QString UnbrokenParts(const QString& lead, const QStringList& parts, const QFont& font, int width)
    {
        const QFontMetrics metrics(font);
        QStringList lines { lead };
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString piece = parts.at(i) + (i + 1 < parts.size() ? QStringLiteral("、") : QString());
            // A break needs something on the line already: text beyond the lead on the first line,
            // any text on later ones. So the first item stays beside the lead, and an item wider
            // than the width gets a line to itself instead of leaving an empty one. With a width
            // of 520, a lead of 60 and items of 300, the first line reaches 360; the second item
            // would make it 660 and starts a new line.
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
        // The view takes ownership of the chart, and the parent that of the view.
        auto* view = new QChartView(chart, parent);
        view->setObjectName(QLatin1String(name));
        view->setGeometry(rect);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    QDateTimeAxis* addDateAxis(QChart* chart, const GraphData& data, const DayScale& scale, const QFont& font)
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
        axis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(scale.at(0, 0))),
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(scale.at(days, 0))));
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
        // The labels are whole numbers: a tick between two of them would repeat one.
        const qint64 top = static_cast<qint64>(std::ceil(axis->max() - 1e-6));
        axis->setRange(0, static_cast<qreal>(top));
        axis->setTickCount(WholeTickCount(0, top, axis->tickCount()));
        chart->addAxis(axis, Qt::AlignLeft);
        return axis;
    }

    void attach(QChart* chart, QXYSeries* series, QAbstractAxis* x, QAbstractAxis* y)
    {
        // The series has to be in the chart before it can be attached, and so do both axes, which
        // the callers add beforehand.
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }

    // A line over days, broken where days without a value make a break that shows: a series for each
    // stretch, named once in the legend, where a line with no point at all keeps its place too.
    // `values` are the days with a value (x the day's index in the period).
    void addBrokenLine(QChart* chart, const QList<QPointF>& values, const DayScale& scale, int gap, const QString& name,
        const QString& objectName, const QPen& pen, bool marked, QAbstractAxis* x, QAbstractAxis* y)
    {
        QList<QList<QPointF>> stretches = LineStretches(values, scale, gap);
        if (stretches.isEmpty())
            stretches.append(QList<QPointF>());
        for (qsizetype part = 0; part < stretches.size(); ++part) {
            auto* line = new QLineSeries();
            line->setName(name);
            line->setObjectName(objectName);
            line->setPen(pen);
            // A day alone between breaks would have no line to show it.
            line->setPointsVisible(marked || stretches[part].size() == 1);
            // All points at once: appending one by one makes the series signal each of them.
            line->replace(stretches[part]);
            attach(chart, line, x, y);
            if (part > 0)
                chart->legend()->markers(line).value(0)->setVisible(false);
        }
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

    m_wordsCaption = graph.wordsPageCaption;
    m_cmdPage = new QPushButton(this);
    m_cmdPage->setObjectName(QStringLiteral("cmdPage"));
    // Wide enough for either caption, its right edge where it always was.
    int pageWidth = 105;
    for (const QString& caption : { m_wordsCaption, QStringLiteral("アルファベット(&A)") }) {
        m_cmdPage->setText(caption);
        pageWidth = std::max(pageWidth, m_cmdPage->sizeHint().width());
    }
    m_cmdPage->setGeometry(Width - 79 - pageWidth, Height - 34, pageWidth, 28);
    connect(m_cmdPage, &QPushButton::clicked, this, [this] { showPage(1 - m_pages->currentIndex()); });
    auto* close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(Width - 73, Height - 34, 65, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The page of the drills the learner was looking at, or that the period holds: the alphabet's
    // unless the records showed the Japanese drills or the period holds those alone.
    showPage(graph.wordsPageFirst || (graph.isEmpty() && !graph.wordInputs.isEmpty()) ? 1 : 0);
    close->setFocus();
}

void frmGraph::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_cmdPage->setText(page == 0 ? m_wordsCaption : QStringLiteral("アルファベット(&A)"));
}

QWidget* frmGraph::buildAlphabetPage(const GraphData& graph)
{
    // Created without a parent: the stack adopts the page when the constructor adds it.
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
    if (graph.wordInputs.isEmpty()) {
        QLabel* empty = addLabel(page, "lblWordsEmpty", QStringLiteral("この期間のローマ字練習の記録はありません。"),
            QRect(8, 28, 704, Height - 80), graph.textFont);
        empty->setAlignment(Qt::AlignCenter);
        return page;
    }
    // One input fills the page; two share it, each chart with its weakest kana below it, the last of
    // them left of the buttons.
    if (graph.wordInputs.size() == 1) {
        buildWordInput(page, graph, graph.wordInputs.first(), QRect(8, 26, 704, 420), QRect(8, 454, 630, 80));
    } else {
        buildWordInput(page, graph, graph.wordInputs.at(0), QRect(8, 26, 704, 222), QRect(8, 250, 630, 44));
        buildWordInput(page, graph, graph.wordInputs.at(1), QRect(8, 298, 704, 222), QRect(8, 522, Width - 200, 76));
    }
    return page;
}

void frmGraph::buildWordInput(QWidget* page, const GraphData& graph, const GraphWordInput& input,
    const QRect& chartRect, const QRect& weakestRect)
{
    const bool marked = input.days.size() <= MarkedDays;
    QChartView* view = addChartView(page, input.kana ? "chartKanaInput" : "chartWords", chartRect, graph.textFont);
    QChart* chart = view->chart();
    chart->setTitle(input.title);
    const DayScale scale(graph.from);
    QDateTimeAxis* days = addDateAxis(chart, graph, scale, graph.textFont);
    double fastest = 1;
    for (const GraphWordDay& day : input.days)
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
    // Each line breaks over the days without a drill, as the alphabet's lines do.
    const int gap = BreakingGap(graph.from.daysTo(graph.to) + 1, view->width());
    QList<QPointF> speeds;
    QList<QPointF> accuracies;
    for (const GraphWordDay& day : input.days) {
        const auto index = static_cast<qreal>(graph.from.daysTo(day.day));
        speeds.append(QPointF(index, day.kanaPerMinute));
        accuracies.append(QPointF(index, day.accuracy));
    }
    addBrokenLine(chart, speeds, scale, gap, QStringLiteral("かな/分"), QStringLiteral("kanaPerMinute"),
        QPen(QColor(32, 96, 200), 2), marked, days, speed);
    addBrokenLine(chart, accuracies, scale, gap, QStringLiteral("正確さ"), QStringLiteral("accuracy"),
        QPen(QColor(0, 150, 80), 2), marked, days, accuracyAxis);

    QLabel* weakest = addLabel(page, input.kana ? "lblWeakestKanaInput" : "lblWeakestKana",
        UnbrokenParts(input.weakestKanaLead, input.weakestKanaParts, graph.textFont, weakestRect.width()), weakestRect,
        graph.textFont);
    weakest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmGraph::buildCharts(QWidget* page, const GraphData& graph)
{
    const bool marked = graph.days.size() <= MarkedDays;
    const DayScale scale(graph.from);

    QChartView* best = addChartView(page, "chartBest", QRect(8, 26, 704, 226), graph.textFont);
    QChart* chart = best->chart();
    chart->setTitle(QStringLiteral("ドリルごとの1日の最高タイム"));
    QDateTimeAxis* days = addDateAxis(chart, graph, scale, graph.textFont);
    int slowest = 1;
    for (const GraphDay& day : graph.days) {
        for (int seconds : day.best)
            slowest = std::max(slowest, seconds);
    }
    QValueAxis* seconds = addValueAxis(chart, QStringLiteral("秒"), slowest, graph.textFont);
    // A line of each drill breaks where the drill was not run for a day, or for as many days as make
    // a break that shows.
    const int gap = BreakingGap(graph.days.size(), best->width());
    for (int i = 0; i < GraphDrillCount; ++i) {
        const auto drill = static_cast<size_t>(i);
        QList<QPointF> times;
        for (qsizetype day = 0; day < graph.days.size(); ++day) {
            if (graph.days[day].best[drill] >= 0)
                times.append(QPointF(static_cast<qreal>(day), graph.days[day].best[drill]));
        }
        addBrokenLine(chart, times, scale, gap, graph.drillNames[drill], graph.drillNames[drill],
            QPen(DrillColors[i], 2), marked, days, seconds);
    }

    QChartView* runs = addChartView(page, "chartRuns", QRect(8, 254, 704, 120), graph.textFont);
    chart = runs->chart();
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("1日の練習回数"));
    days = addDateAxis(chart, graph, scale, graph.textFont);
    int most = 1;
    QList<int> counts;
    counts.reserve(graph.days.size());
    for (const GraphDay& day : graph.days) {
        most = std::max(most, day.runs);
        counts.append(day.runs);
    }
    QValueAxis* countAxis = addValueAxis(chart, QStringLiteral("回"), most, graph.textFont);
    // A low chart: few ticks, so that the numbers are not squeezed out.
    const int top = std::max(2, static_cast<int>(std::ceil(most * 1.1)));
    countAxis->setRange(0, top + top % 2);
    countAxis->setTickCount(3);
    // A bar for every day of the period, a day without runs a bar of none: the outline of the bars
    // is one series, filled down to the axis. Where the days outnumber the pixel columns, a column
    // has one bar, of its day with the most runs, in the colour that its days' edges gave it.
    auto* outline = new QLineSeries();
    outline->setObjectName(QStringLiteral("runs"));
    auto* bars = new QAreaSeries(outline);
    bars->setName(QStringLiteral("回数"));
    bars->setObjectName(QStringLiteral("bars"));
    bars->setPen(QPen(BarEdge, 1));
    auto fit = [outline, bars, counts, scale, columns = 0](int width) mutable {
        if (width == columns)
            return;
        columns = width;
        outline->replace(RunBarOutline(counts, scale, columns));
        bars->setBrush(BarsTouch(counts.size(), columns) ? BarEdge : BarFill);
    };
    // The plot's width is known once the chart is laid out; until then the view's stands for it.
    fit(runs->width());
    connect(chart, &QChart::plotAreaChanged, bars,
        [fit = std::move(fit)](const QRectF& area) mutable { fit(static_cast<int>(std::floor(area.width()))); });
    chart->addSeries(bars);
    bars->attachAxis(days);
    bars->attachAxis(countAxis);
}

void frmGraph::buildKeys(QWidget* page, const GraphData& graph)
{
    // The picture copies the letters, so it can repaint after the graph data is gone.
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

// C linkage keeps the exported name unmangled, so it can be looked up as GraphFactoryName; name
// and signature must match GraphFactory in graphdata.h. With a null parent the caller owns the
// window.
extern "C" Q_DECL_EXPORT QDialog* keyflow_create_graph(const keyflow::GraphData& graph, QWidget* parent)
{
    return new keyflow::frmGraph(graph, parent);
}
