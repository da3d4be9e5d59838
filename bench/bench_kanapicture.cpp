// The keyboard picture painted with kana input's captions: the first paint after they are set, and
// each repaint of the whole picture; it can also leave the picture on screen or in a PNG to look at.
#include "figures.h"
#include "kanacaptions.h"
#include "kanalayout.h"
#include "keyboardpicture.h"
#include "widgetcolor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keyflow;
using keyflow::bench::Percentile;

namespace {

// Held against the first paint and the worst repaint, not the median; the render into an image is
// only reported.
constexpr double TargetMs = 16.0;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int paints = 200;
    QString png;
    int showSeconds = 0;
    QString next;
    bool legends = false;
    // An option with a value takes the next argument too, by the extra step of i. What matches no
    // option is the paint count, and text that is no number counts as 0, raised to 1.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--png" && i + 1 < args.size())
            png = args[++i];
        else if (args[i] == u"--show" && i + 1 < args.size())
            showSeconds = args[++i].toInt();
        else if (args[i] == u"--next" && i + 1 < args.size())
            next = args[++i];
        else if (args[i] == u"--legends")
            legends = true;
        else
            paints = std::max(1, args[i].toInt());
    }
    KanaLayout loaded;
    if (const Outcome read = loaded.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/jis-kana.tsv")); !read.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.errorText));
        return 1;
    }
    const KanaLayout* const layout = &loaded;
    const QList<KeyCaption> captions = KanaCaptions(*layout);

    // The romaji window's grey, and the picture where it puts it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("kana captions"));
    window.setFixedSize(1024, 640);
    window.setAutoFillBackground(true);
    SetBackground(&window, QPalette::Window, RestingKeyColor);
    // The window owns the picture and deletes it. Being a child before show(), it appears with the
    // window.
    auto* picture = new KeyboardPicture(&window);
    picture->setFingerGuideVisible(false);
    window.show();
    // A repaint does nothing while the widget is hidden, and waiting here keeps the time to open
    // the window out of the first figure.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // With --legends the captions are never set, so the first figure is then a plain repaint.
    if (!legends)
        picture->setKanaCaptions(captions);
    // repaint() paints before it returns, where update() would only queue the paint and leave the
    // timer almost nothing to measure.
    picture->repaint();
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    // Marked after the first figure is taken, so only the later paints include it. Just the first
    // character counts, and one without a key press marks nothing.
    if (!next.isEmpty()) {
        if (const std::optional<KanaKeyPress> press = layout->pressFor(next[0]))
            picture->markNextKey(press->code, press->shift);
    }

    std::vector<double> repaintMs;
    std::vector<double> renderMs;
    QImage image(picture->size(), QImage::Format_RGB32);
    for (int i = 0; i < paints; ++i) {
        qint64 t0 = timer.nsecsElapsed();
        picture->repaint();
        repaintMs.push_back(double(timer.nsecsElapsed() - t0) / 1e6);
        t0 = timer.nsecsElapsed();
        // A new QImage holds undefined pixels, and later rounds would paint over the last picture;
        // the fill is part of the measured time.
        image.fill(RestingKeyColor);
        picture->render(&image);
        renderMs.push_back(double(timer.nsecsElapsed() - t0) / 1e6);
    }
    std::sort(repaintMs.begin(), repaintMs.end());
    std::sort(renderMs.begin(), renderMs.end());
    const double median = Percentile(repaintMs, 0.5);
    std::printf("platform %s, %s, %d paints\n", qPrintable(QGuiApplication::platformName()),
        legends ? "legends" : "kana captions", paints);
    std::printf("captions set and first paint : %.2f ms\n", firstMs);
    // At least one paint always runs, so back() has a value, the largest after the sort.
    std::printf("repaint of the picture       : median %.2f ms, 99%% %.2f ms, worst %.2f ms\n", median,
        Percentile(repaintMs, 0.99), repaintMs.back());
    std::printf("render into an image         : median %.2f ms, 99%% %.2f ms\n", Percentile(renderMs, 0.5),
        Percentile(renderMs, 0.99));
    std::printf("target: each paint under %.0f ms: %s\n", TargetMs,
        repaintMs.back() < TargetMs && firstMs < TargetMs ? "met" : "MISSED");

    // Grabbed after all timing. A failed save is reported but leaves the exit status alone.
    if (!png.isEmpty() && !window.grab().save(png))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
    // The event loop keeps the window up until the timer quits it, 3000 ms for "--show 3".
    if (showSeconds > 0) {
        QTimer::singleShot(showSeconds * 1000, &app, &QApplication::quit);
        app.exec();
    }
    // The same test as the printed verdict: a single repaint of 17 ms among 200 fails the run.
    return repaintMs.back() < TargetMs && firstMs < TargetMs ? 0 : 1;
}
