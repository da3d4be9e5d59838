// Key → pixels in the romaji window: a key press posted to the window, handled and painted into the
// window's backing store, in a drill of words and in a drill of a text's long sentences in romaji
// input, and in a drill of words in kana input (each key by its scan code, the picture with its kana),
// against the floor of a bare line edit typed into in a window of the same size; with the pixels each
// key paints.
#include "clock.h"
#include "cueplayer.h"
#include "figures.h"
#include "frmromaji.h"
#include "historyfill.h"
#include "messages.h"
#include "recordsfile.h"
#include "romajidrill.h"
#include "silentcues.h"
#include "sqliteaccess.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// Built on a tree from before the window typed texts too, it times the words alone: the figures of
// the code before.
#if __has_include("textpreparer.h")
#define KEYFLOW_BENCH_TEXTS 1
#else
#define KEYFLOW_BENCH_TEXTS 0
#endif

using namespace keyflow;
using keyflow::bench::Percentile;
using keyflow::bench::SilentCues;

namespace {

// Counts every event delivered (so that the loop below knows when nothing is left to deliver) and
// the pixels every paint event covers.
class Watch final : public QObject {
public:
    qint64 events = 0;
    qint64 pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++events;
        if (event->type() == QEvent::Paint) {
            qint64 px = 0;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                px += qint64(rect.width()) * rect.height();
            pixels += px;
            if (qEnvironmentVariableIsSet("BENCH_PAINTS"))
                std::fprintf(stderr, "  %s %lld px\n", qPrintable(watched->objectName()), px);
        }
        return false;
    }
};

// A key of the romaji guide, or a kana key by its X key code (the event's native scan code), as a
// layout that names it nothing sends it.
struct BenchKey {
    char letter = 0;
    KanaKeyPress kana;
};

QKeyEvent* KeyEvent(QEvent::Type type, const BenchKey& key)
{
    if (key.letter == 0)
        return new QKeyEvent(type, Qt::Key_unknown, key.kana.shift ? Qt::ShiftModifier : Qt::NoModifier,
            quint32(key.kana.code), 0, 0, QString());
    const int code = key.letter >= 'a' && key.letter <= 'z' ? Qt::Key_A + (key.letter - 'a') : key.letter;
    return new QKeyEvent(type, code, Qt::NoModifier, QString(QLatin1Char(key.letter)));
}

// Delivers whatever is posted, the key and then the update request it led to with its paint, until
// nothing is left: what the event loop does between a key and the pixels it changed.
void DeliverAll(const Watch& watch)
{
    for (int pass = 0; pass < 16; ++pass) {
        const qint64 before = watch.events;
        QCoreApplication::sendPostedEvents();
        if (watch.events == before)
            return;
    }
}

struct Figures {
    std::vector<double> us;
    std::vector<double> handlingUs; // the key delivered and handled, before anything is painted
    std::vector<double> pixels;
};

// One key to `target`, timed from its posting until the window's pixels are painted; its release
// after, untimed.
void TimedKey(QWidget* target, const BenchKey& key, Watch& watch, Figures& figures)
{
    QElapsedTimer timer;
    const qint64 pixels = watch.pixels;
    timer.start();
    QCoreApplication::postEvent(target, KeyEvent(QEvent::KeyPress, key));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyPress);
    figures.handlingUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    DeliverAll(watch);
    figures.us.push_back(double(timer.nsecsElapsed()) / 1000.0);
    if (qEnvironmentVariableIsSet("BENCH_PAINTS"))
        std::fprintf(stderr, "key %c%d: %.1f us\n", key.letter ? key.letter : '#', key.kana.code, figures.us.back());
    figures.pixels.push_back(double(watch.pixels - pixels));
    QCoreApplication::postEvent(target, KeyEvent(QEvent::KeyRelease, key));
    DeliverAll(watch);
}

// The romaji window on a list or text, its drills started again as each ends (untimed, with the
// key that ends one, which stores it).
struct RomajiSubject {
    std::unique_ptr<frmRomaji> window;
    QWidget* holder = nullptr;
    Figures figures;
    bool kana = false;

    bool open(const Clock& clock, CuePlayer& cues, MessageService& messages, const QString& root, const QString& label)
    {
#if KEYFLOW_BENCH_TEXTS
        static ReaderModule reader(QStringLiteral(KEYFLOW_STAGE_DIR "/bin"));
        window = std::make_unique<frmRomaji>(
            clock, cues, messages, root, false, nullptr, [](QString& error) { return reader.open(error); });
#else
        window = std::make_unique<frmRomaji>(clock, cues, messages, root, false, nullptr);
#endif
        window->show();
        QApplication::processEvents();
        if (kana) {
            auto* option = window->findChild<QRadioButton*>(QStringLiteral("optKana"));
            if (!option)
                return false;
            option->click();
        }
        auto* chooser = window->findChild<QComboBox*>(QStringLiteral("cmbList"));
        const int index = chooser->findText(label);
        if (index < 0)
            return false;
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
#if KEYFLOW_BENCH_TEXTS
        QElapsedTimer waited;
        waited.start();
        while (window->preparing() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
#endif
        holder = window->findChild<QWidget*>(QStringLiteral("picNothing"));
        return holder && start();
    }

    bool start()
    {
        window->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QApplication::processEvents();
        return window->drillRunning();
    }

    void keys(int count, Watch& watch)
    {
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        for (int i = 0; i < count; ++i) {
            const RomajiDrill& drill = *window->drill();
            BenchKey key;
            if (kana)
                key.kana = drill.nextKanaKey().value_or(KanaKeyPress {});
            else
                key.letter = drill.nextKey();
            const bool last = drill.wordIndex() + 1 == drill.wordCount() && drill.entry().guide().size() == 1;
            if (last) {
                QCoreApplication::postEvent(holder, KeyEvent(QEvent::KeyPress, key));
                QCoreApplication::postEvent(holder, KeyEvent(QEvent::KeyRelease, key));
                QApplication::processEvents();
                start();
                continue;
            }
            TimedKey(holder, key, watch, figures);
        }
    }
};

// A long sentence a line: each about 55 kana, one piece, wider than the window in every line.
QByteArray LongText()
{
    const QByteArray sentence = "東京へ行くのが好きです、今日は雨ですが明日は晴れるそうです、私は猫と犬が好きです。";
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += sentence + '\n';
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    constexpr int KeysPerRound = 200;

    QTemporaryDir dir;
    const QDir root(dir.path());
    if (!root.mkpath(QStringLiteral("data")) || !root.mkpath(QStringLiteral("lists"))
        || !root.mkpath(QStringLiteral("texts")) || !root.mkpath(QStringLiteral("db"))
        || !QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"),
            root.filePath(QStringLiteral("data/kana-romaji.tsv")))
        || !QFile::copy(
            QStringLiteral(KEYFLOW_SOURCE_DIR "/data/jis-kana.tsv"), root.filePath(QStringLiteral("data/jis-kana.tsv")))
        || !QFile::copy(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/2-all-rows.tsv"),
            root.filePath(QStringLiteral("lists/2-all-rows.tsv"))))
        return 1;
    QFile text(root.filePath(QStringLiteral("texts/長文.txt")));
    if (!text.open(QIODevice::WriteOnly) || text.write(LongText()) < 0)
        return 1;
    text.close();
    const QString db = root.filePath(QStringLiteral("db/kf.sqlite3"));
    if (!keyflow::bench::CopyDatabase(db) || !LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()
        || !OpenRecords(db).ok())
        return 1;

    SystemClock clock;
    SilentCues cues;
    BoxMessageService messages;
    RomajiSubject words;
    RomajiSubject sentences;
    RomajiSubject kanaWords;
    kanaWords.kana = true;
    // Kana input last: the window chosen in it keeps it for the windows opened after.
    if (!words.open(clock, cues, messages, dir.path(), QStringLiteral("レベル2 すべての段"))
        || (KEYFLOW_BENCH_TEXTS && !sentences.open(clock, cues, messages, dir.path(), QStringLiteral("長文（文章）")))
        || !kanaWords.open(clock, cues, messages, dir.path(), QStringLiteral("レベル2 すべての段"))) {
        std::fprintf(stderr, "the romaji window's drills did not start\n");
        return 1;
    }

    // The floor: a line edit alone in a bare window of the romaji window's size, each key a letter
    // typed into it; at its own size, and as wide as the romaji window's guide line, in its font.
    struct Floor {
        QWidget window;
        QLineEdit* edit = nullptr;
        Figures figures;
        void keys(int count, Watch& watch)
        {
            QApplication::setActiveWindow(&window);
            edit->setFocus();
            QApplication::processEvents();
            for (int i = 0; i < count; ++i) {
                if (edit->text().size() >= 12) {
                    edit->clear();
                    QApplication::processEvents();
                }
                TimedKey(edit, BenchKey { 'a', {} }, watch, figures);
            }
        }
    };
    Floor bare;
    Floor wide;
    for (Floor* f : { &bare, &wide }) {
        f->window.setFixedSize(words.window->size());
        f->edit = new QLineEdit(&f->window);
        f->window.show();
    }
    bare.edit->move(16, 140);
    wide.edit->setGeometry(16, 140, 992, 28);
    wide.edit->setFont(words.window->findChild<QWidget*>(QStringLiteral("lblRomaji"))->font());
    QApplication::processEvents();

    Watch watch;
    app.installEventFilter(&watch);
    for (int round = 0; round < rounds; ++round) {
        // The five in turn, the order turning every round.
        const std::function<void()> subjects[] = {
            [&] { bare.keys(KeysPerRound, watch); },
            [&] { wide.keys(KeysPerRound, watch); },
            [&] { words.keys(KeysPerRound, watch); },
            [&] {
                if (sentences.window)
                    sentences.keys(KeysPerRound, watch);
            },
            [&] { kanaWords.keys(KeysPerRound, watch); },
        };
        for (int k = 0; k < 5; ++k)
            subjects[(round + k) % 5]();
    }
    app.removeEventFilter(&watch);
    const Figures& floor = bare.figures;

    const double floorMedian = Percentile(floor.us, 0.5);
    const double floorP99 = Percentile(floor.us, 0.99);
    std::printf(
        "platform %s, %d rounds of %d keys each\n", qPrintable(QGuiApplication::platformName()), rounds, KeysPerRound);
    std::printf("%-34s %10s %10s %8s %8s %12s %12s\n", "key -> pixels", "median us", "p99 us", "x floor", "p99 x",
        "px per key", "handling us");
    const auto line = [&](const char* name, const Figures& f) {
        const double median = Percentile(f.us, 0.5);
        const double p99 = Percentile(f.us, 0.99);
        std::printf("%-34s %10.1f %10.1f %8.2f %8.2f %12.0f %12.1f\n", name, median, p99, median / floorMedian,
            p99 / floorP99, Percentile(f.pixels, 0.5), Percentile(f.handlingUs, 0.5));
    };
    line("bare line edit (floor)", floor);
    line("bare line edit, 992 px wide", wide.figures);
    line("romaji window, words of Level 2", words.figures);
    if (sentences.window)
        line("romaji window, a text's sentences", sentences.figures);
    line("kana input, words of Level 2", kanaWords.figures);
    words.window.reset();
    kanaWords.window.reset();
    sentences.window.reset();
    CloseRecords();
    return 0;
}
