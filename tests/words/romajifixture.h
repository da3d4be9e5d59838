// The romaji window's widget tests of texts and timed tests: a data root of their own with a real
// database, a reader of a small lexicon, and the helpers that choose, wait for and type what the
// learner does.
#pragma once

#include "fakereader.h"
#include "fakes.h"
#include "frmromaji.h"
#include "romajitype.h"
#include "romajiwidgets.h"
#include "storefixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>

namespace keyflow::test {

inline QString Notice(QWidget* w)
{
    return Child<QLabel>(w, "lblNotice")->text();
}

// Runs `act` on the first modal dialog of the type that opens, from inside its own event loop.
template <typename T> void OnDialog(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// The widget with the focus once the window is active again, as it is when a dialog over it closes.
inline QWidget* Focus(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active again");
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

// Types the entry the drill shows, as its guide spells it.
inline int TypeEntry(QWidget* w, const frmRomaji& window)
{
    const QString keys = window.drill()->entry().guide();
    Type(w, keys);
    return int(keys.size());
}

// "ねこ1。ねこ2。…": sentences the reader reads without a dictionary, each told apart by its number.
inline QByteArray Numbered(int count, const char* word = "ねこ")
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += QByteArray(word) + QByteArray::number(i) + "。";
    return text + '\n';
}

// A reader that reads nothing until the test lets it.
class GatedReader final : public SentenceReader {
public:
    QList<ReaderWord> read(const QString& sentence) override
    {
        ++waiting;
        gate.acquire();
        return lexicon.read(sentence);
    }
    LexiconReader lexicon;
    QSemaphore gate;
    std::atomic<int> waiting { 0 };
};

// What the window paints, widget by widget.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    QHash<QWidget*, QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == m_window)
            painted[widget] += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_window;
};

// The data root, the database and the fakes of one test function.
class RomajiWindowFixture {
protected:
    std::unique_ptr<QTemporaryDir> m_root;
    TestClock m_clock;
    RecordingCuePlayer m_cues;
    RecordingMessages m_messages;
    LexiconReader m_reader;

    QString texts() const { return m_root->filePath(QStringLiteral("texts")); }
    bool writeText(const QString& name, const QByteArray& bytes) const
    {
        return WriteFile(texts() + u'/' + name, bytes);
    }

    std::unique_ptr<frmRomaji> open(const OpenReader& reader = {})
    {
        auto window = std::make_unique<frmRomaji>(
            m_clock, m_cues, m_messages, m_root->path(), false, nullptr, reader ? reader : m_reader.opener());
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the romaji window did not become active");
        return window;
    }

    // Chooses the entry with the label as the learner does, and waits until a text is ready.
    static bool choose(frmRomaji* w, const QString& label)
    {
        auto* chooser = Child<QComboBox>(w, "cmbList");
        const int index = chooser->findText(label);
        if (index < 0)
            return false;
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
        return QTest::qWaitFor([w] { return !w->preparing(); }, 5000);
    }

    static QPushButton* start(QWidget* w) { return Child<QPushButton>(w, "cmdStart"); }

    static void chooseTest(frmRomaji* w, int seconds)
    {
        auto* time = Child<QComboBox>(w, "cmbTime");
        time->setCurrentIndex(time->findData(seconds));
        emit time->activated(time->currentIndex());
    }

    // A data root with the kana table and layout, a level, a list of the learner's own and a texts folder,
    // and a copy of the shipped database, opened.
    bool setUp()
    {
        m_root = std::make_unique<QTemporaryDir>();
        const QDir root(m_root->path());
        m_messages = RecordingMessages();
        return root.mkpath(QStringLiteral("data")) && root.mkpath(QStringLiteral("lists"))
            && root.mkpath(QStringLiteral("words")) && root.mkpath(QStringLiteral("db"))
            && root.mkpath(QStringLiteral("texts"))
            && QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"),
                root.filePath(QStringLiteral("data/kana-romaji.tsv")))
            && QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/jis-kana.tsv"),
                root.filePath(QStringLiteral("data/jis-kana.tsv")))
            && QFile::copy(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/2-all-rows.tsv"),
                root.filePath(QStringLiteral("lists/2-all-rows.tsv")))
            && WriteFile(root.filePath(QStringLiteral("words/自分.tsv")), "傘\tかさ\n猫\tねこ\n本\tほん\n")
            && Open(CopyShippedDb(*m_root, QStringLiteral("db/kf.sqlite3")));
    }
};

} // namespace keyflow::test
