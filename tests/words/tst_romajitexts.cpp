// The romaji window with the learner's texts and the timed test, as widgets: texts in the chooser,
// made ready with their readings, typed a stretch at a time from where the learner left off, bad
// texts said, a long text's progress; a timed test's countdown, its end and what it stores; long
// lines in view; and what a key repaints. On a real database and a data root of its own.
#include "dlgreadings.h"
#include "dlgtextadd.h"
#include "drillline.h"
#include "fakereader.h"
#include "fakes.h"
#include "frmromaji.h"
#include "keyboardpicture.h"
#include "readingsmodel.h"
#include "romajitype.h"
#include "romajiwindow.h"
#include "settings.h"
#include "storefixture.h"
#include "textfile.h"
#include "textpreparer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>

using namespace keyflow;
using namespace keyflow::test;

namespace {

template <typename T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}

QString Notice(QWidget* w)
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
QWidget* Focus(QWidget* window)
{
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active again");
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

// Types the entry the drill shows, as its guide spells it.
int TypeEntry(QWidget* w, const frmRomaji& window)
{
    const QString keys = window.drill()->judge().guide();
    Type(w, keys);
    return int(keys.size());
}

// "ねこ1。ねこ2。…": sentences the reader reads without a dictionary, each told apart by its number.
QByteArray Numbered(int count, const char* word = "ねこ")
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

} // namespace

class tst_romajitexts : public QObject {
    Q_OBJECT
private:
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

    std::unique_ptr<frmRomaji> open(OpenReader reader = {})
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

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        const QDir root(m_root->path());
        QVERIFY(root.mkpath(QStringLiteral("data")) && root.mkpath(QStringLiteral("lists"))
            && root.mkpath(QStringLiteral("words")) && root.mkpath(QStringLiteral("db"))
            && root.mkpath(QStringLiteral("texts")));
        QVERIFY(QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"),
            root.filePath(QStringLiteral("data/kana-romaji.tsv"))));
        QVERIFY(QFile::copy(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/2-all-rows.tsv"),
            root.filePath(QStringLiteral("lists/2-all-rows.tsv"))));
        QVERIFY(WriteFile(root.filePath(QStringLiteral("words/自分.tsv")), "傘\tかさ\n猫\tねこ\n本\tほん\n"));
        QVERIFY(Open(CopyShippedDb(*m_root, QStringLiteral("db/kf.sqlite3"))));
        m_messages = RecordingMessages();
    }
    void cleanup() { ClosePracticeDb(); }

    // The learner's texts stand with the learner's lists, by file name; the readings button is for a
    // text only; the text chosen comes back.
    void textsAmongOwnLists()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        QVERIFY(writeText(QStringLiteral("あさ.txt"), "明日は晴れです。\n"));
        QVERIFY(writeText(QStringLiteral("メモ.md"), "雨\n"));
        auto w = open();
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        QStringList labels;
        for (int i = 0; i < chooser->count(); ++i)
            labels << chooser->itemText(i);
        QCOMPARE(labels,
            QStringList({ QStringLiteral("あさ（文章）"), QStringLiteral("天気（文章）"), QStringLiteral("自分"),
                QStringLiteral("レベル2 すべての段"), QStringLiteral("苦手なキー") }));
        auto* readings = Child<QPushButton>(w.get(), "cmdReadings");
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        QVERIFY(readings->isEnabled());
        QVERIFY(start(w.get())->isEnabled());
        QVERIFY(QFile::exists(texts() + QStringLiteral("/天気.yomi.tsv")));
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QVERIFY(!readings->isEnabled());
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        w.reset();
        auto again = open();
        QCOMPARE(Child<QComboBox>(again.get(), "cmbList")->currentText(), QStringLiteral("天気（文章）"));
        QTRY_VERIFY(start(again.get())->isEnabled());
    }

    // A drill of a text is ten sentences from where the last one ended, shown with the next
    // sentence dimmed below; at the text's end the next drill begins it again.
    void textTypedFromWhereLeftOff()
    {
        QVERIFY(writeText(QStringLiteral("猫.txt"), Numbered(12)));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("猫（文章）")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->wordCount(), 10);
        auto* next = Child<QLabel>(w.get(), "lblNext");
        QCOMPARE(next->text(), QStringLiteral("ねこ2。"));
        QCOMPARE(next->palette().color(QPalette::WindowText), NextEntryColour);
        QCOMPARE(Child<DrillLine>(w.get(), "lblWord")->text(), QStringLiteral("ねこ1。"));
        QCOMPARE(Child<QLabel>(w.get(), "lblProgress")->text(), QStringLiteral("1 / 10"));
        for (int i = 0; i < 10; ++i)
            TypeEntry(w.get(), *w);
        QVERIFY(!w->drillRunning());
        QCOMPARE(Query(QStringLiteral("select list || ' ' || kind || ' ' || text_start || ' ' || words as r "
                                      "from t_wordrun"))
                     .value(1),
            QStringLiteral("猫 text 0 10"));

        // The rest of the text, then its start again.
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(Child<DrillLine>(w.get(), "lblWord")->text(), QStringLiteral("ねこ11。"));
        TypeEntry(w.get(), *w);
        QCOMPARE(next->text(), QString());
        TypeEntry(w.get(), *w);
        QVERIFY(!w->drillRunning());
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("次は初めから")), qPrintable(Notice(w.get())));
        QCOMPARE(Query(QStringLiteral("select text_start from t_wordrun order by rowid desc limit 1")).value(1),
            QStringLiteral("10"));
        w.reset();
        auto again = open();
        QTRY_VERIFY(start(again.get())->isEnabled());
        QTest::mouseClick(start(again.get()), Qt::LeftButton);
        QCOMPARE(Child<DrillLine>(again.get(), "lblWord")->text(), QStringLiteral("ねこ1。"));
        // Escape leaves the place where it was.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QString place;
        QVERIFY(ReadSetting(QStringLiteral("romaji.text.猫.txt"), QString(), place).ok());
        QCOMPARE(place, QStringLiteral("0\tねこ1。"));
    }

    // Chosen, a text with a word the reader does not know opens its readings; a reading given there
    // makes its sentence one to type, and until then the sentence is left out and said.
    void unreadWordOpensTheReadings()
    {
        QVERIFY(writeText(QStringLiteral("某.txt"), "某は猫です。今日は雨です。\n"));
        auto w = open();
        bool opened = false;
        OnDialog<dlgReadings>([&opened](dlgReadings* dialog) {
            opened = true;
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        });
        QVERIFY(choose(w.get(), QStringLiteral("某（文章）")));
        QTRY_VERIFY(opened);
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("1 文は飛ばします")), qPrintable(Notice(w.get())));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 1);
        QTest::keyClick(Focus(w.get()), Qt::Key_Escape);

        OnDialog<dlgReadings>([](dlgReadings* dialog) {
            ReadingsModel* model = dialog->model();
            const QModelIndex unread = model->nextUnread({});
            QVERIFY(model->setData(unread, QStringLiteral("なにがし")));
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        });
        QTest::mouseClick(Child<QPushButton>(w.get(), "cmdReadings"), Qt::LeftButton);
        QCOMPARE(Notice(w.get()), QString());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(w->drill()->word().reading, QStringLiteral("なにがしはねこです。"));
        QVERIFY(FileBytes(texts() + QStringLiteral("/某.yomi.tsv")).contains("なにがしはねこです。"));
    }

    // Without MeCab a text cannot be read: the window says so with the package to install, and the
    // word lists are typed as before.
    void readerMissing()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        auto w = open(m_reader.opener(false));
        QVERIFY(choose(w.get(), QStringLiteral("天気（文章）")));
        QVERIFY2(Notice(w.get()).contains(QStringLiteral("mecab-ipadic-utf8")), qPrintable(Notice(w.get())));
        QVERIFY(!start(w.get())->isEnabled());
        QVERIFY(!Child<QPushButton>(w.get(), "cmdReadings")->isEnabled());
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QCOMPARE(Notice(w.get()), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
    }

    void badTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("typable");
        QTest::newRow("not UTF-8") << QByteArray("\x89\x4c\x82\xcd\x89\x4a\x82\xc5\x82\xb7\x81\x42\n")
                                   << QStringLiteral("UTF-8 のテキストではありません: 悪い.txt") << false;
        QTest::newRow("empty") << QByteArray() << QStringLiteral("文章がありません（空のファイルです）: 悪い.txt")
                               << false;
        QTest::newRow("blank lines only")
            << QByteArray(" \n\n\t\n") << QStringLiteral("文章がありません（空のファイルです）: 悪い.txt") << false;
        QTest::newRow("too large") << QByteArray(MaxTextBytes + 1, 'a')
                                   << QStringLiteral("文章が大きすぎます（2 MB まで）: 悪い.txt") << false;
        QTest::newRow("emoji only") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x8D\xA3\n")
                                    << QStringLiteral("入力できる文字がありません: 悪い.txt") << false;
        // Characters no key types are left out and counted; the rest is typed.
        QTest::newRow("emoji and controls among the text")
            << QByteArray("今日は\xF0\x9F\x98\x80雨です\x07。\xE2\x99\xAA\n")
            << QStringLiteral("入力できない文字（絵文字や記号など）3 字を除きました。") << true;
    }

    // Every bad text reaches the learner as a message, and nothing is typed that cannot be.
    void badTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        QFETCH(bool, typable);
        QVERIFY(writeText(QStringLiteral("悪い.txt"), bytes));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("悪い（文章）")));
        QCOMPARE(Notice(w.get()), notice);
        QCOMPARE(start(w.get())->isEnabled(), typable);
        if (typable) {
            QTest::mouseClick(start(w.get()), Qt::LeftButton);
            QCOMPARE(w->drill()->word().surface, QStringLiteral("今日は雨です。"));
        }
    }

    // 文章を追加 saves a pasted text, which is then in the chooser, chosen and ready; a name taken
    // is replaced only when the learner says so.
    void addedTextIsChosen()
    {
        QVERIFY(writeText(QStringLiteral("天気.txt"), "今日は雨です。\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        const auto add = [this, &w](const QString& text) {
            OnDialog<dlgTextAdd>([text](dlgTextAdd* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral(" 文章の追加"));
                QApplication::clipboard()->setText(text);
                QTest::keyClick(Child<QPlainTextEdit>(dialog, "txtText"), Qt::Key_V, Qt::ControlModifier);
                Child<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("天気"));
                QTest::mouseClick(Child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
                // A refused save leaves the dialog open: the test closes it.
                if (dialog->isVisible())
                    dialog->reject();
            });
            QTest::mouseClick(Child<QPushButton>(w.get(), "cmdAddText"), Qt::LeftButton);
            return QTest::qWaitFor([&w] { return !w->preparing(); }, 5000);
        };
        m_messages.answerYes = false;
        QVERIFY(add(QStringLiteral("明日は晴れです。")));
        QCOMPARE(m_messages.questions.size(), 1);
        QVERIFY2(m_messages.questions.front().contains(QStringLiteral("「天気」")),
            qPrintable(m_messages.questions.front()));
        QCOMPARE(FileBytes(texts() + QStringLiteral("/天気.txt")), QByteArray("今日は雨です。\n"));
        QCOMPARE(Child<QComboBox>(w.get(), "cmbList")->currentText(), QStringLiteral("自分"));

        m_messages.answerYes = true;
        QVERIFY(add(QStringLiteral("明日は晴れです。\n猫が好きです。")));
        QCOMPARE(Child<QComboBox>(w.get(), "cmbList")->currentText(), QStringLiteral("天気（文章）"));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->wordCount(), 2);
        QCOMPARE(w->drill()->word().surface, QStringLiteral("明日は晴れです。"));
    }

    // A long text shows its progress while the window goes on; cancelled, nothing is kept of it.
    void longTextShowsProgress()
    {
        QVERIFY(writeText(QStringLiteral("長い.txt"), Numbered(300, "今日は雨です")));
        GatedReader reader;
        auto w = open([&reader](QString&) -> SentenceReader* { return &reader; });
        auto* chooser = Child<QComboBox>(w.get(), "cmbList");
        const int index = chooser->findText(QStringLiteral("長い（文章）"));
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
        QTRY_VERIFY(reader.waiting > 0);
        QVERIFY(w->preparing());
        QVERIFY(!start(w.get())->isEnabled());
        // The reader is stuck on its first sentence, and the window still shows its progress.
        QProgressDialog* progress = nullptr;
        QTRY_VERIFY(
            (progress = w->findChild<QProgressDialog*>(QStringLiteral("dlgPreparing"))) && progress->isVisible());
        QCOMPARE(progress->windowTitle(), QStringLiteral(" 読みの作成"));
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        reader.gate.release(100000);
        QTRY_VERIFY(!w->preparing());
        QCOMPARE(Notice(w.get()), CancelledText());
        QVERIFY(!start(w.get())->isEnabled());
        QVERIFY(!QFile::exists(texts() + QStringLiteral("/長い.yomi.tsv")));
        QTRY_VERIFY(!w->findChild<QProgressDialog*>(QStringLiteral("dlgPreparing")));

        // Chosen again and let through, it is read whole.
        QVERIFY(choose(w.get(), QStringLiteral("長い（文章）")));
        QVERIFY(start(w.get())->isEnabled());
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QCOMPARE(w->drill()->word().reading, QStringLiteral("きょうはあめです1。"));
    }

    // The test's length is remembered; a test of a word list draws entries until its time is up,
    // counts down from its first key, ends at its time whatever key comes after, and stores the test.
    void timedTestOfAList()
    {
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        chooseTest(w.get(), 60);
        w.reset();
        w = open();
        QCOMPARE(Child<QComboBox>(w.get(), "cmbTime")->currentText(), QStringLiteral("1分"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
        auto* countdown = Child<QLabel>(w.get(), "lblProgress");
        QCOMPARE(countdown->text(), QStringLiteral("残り 1:00"));
        QVERIFY(countdown->font().bold());
        QVERIFY(Notice(w.get()).contains(QStringLiteral("最初のキー")));
        m_clock.advance(5); // the time runs from the first key, not from 始め
        int keys = 0;
        for (int entry = 0; entry < 25; ++entry) {
            keys += TypeEntry(w.get(), *w);
            m_clock.advance(2);
        }
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->wordIndex(), 25);
        QTRY_COMPARE(countdown->text(), QStringLiteral("残り 0:10"));
        QCOMPARE(Notice(w.get()), QString());
        Type(w.get(), QStringLiteral("q")); // a miss
        const QString half = w->drill()->judge().guide().left(2);
        Type(w.get(), half);
        keys += 1 + int(half.size());
        m_clock.advance(10.5);
        // The key after the end is not judged: the test ended where it stood.
        Type(w.get(), w->drill()->judge().guide().left(1));
        QVERIFY(!w->drillRunning());
        const QString result = Child<QLabel>(w.get(), "lblResult")->text();
        QVERIFY2(result.startsWith(QStringLiteral("1分のテスト　")), qPrintable(result));
        const QStringList row = Query(QStringLiteral(
            "select kind || ' ' || test_sec || ' ' || ms || ' ' || keys || ' ' || misses || ' ' || kana || ' ' || "
            "(text_start is null) as r from t_wordrun"));
        QCOMPARE(row.size(), 2);
        const QString units = Query(QStringLiteral("select count(*) as n from t_kana")).value(1);
        QCOMPARE(row.value(1), QStringLiteral("test 60 60000 %1 1 %2 1").arg(keys).arg(units));
        QVERIFY(units.toInt() >= 25 * 2);
        QVERIFY2(result.contains(QStringLiteral("%1かな/分").arg(units)), qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("%1キー/分").arg(keys - 1)), qPrintable(result));
    }

    // A test of a text takes its sentences in order from where the learner left off, round and on;
    // the countdown ends it without a key, and the text goes on from the sentence it ended in.
    void timedTestOfAText()
    {
        QVERIFY(writeText(QStringLiteral("猫.txt"), Numbered(3)));
        QVERIFY(WriteSetting(QStringLiteral("romaji.text.猫.txt"), QStringLiteral("1\tねこ2。")).ok());
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("猫（文章）")));
        chooseTest(w.get(), 180);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QStringList typed;
        for (int entry = 0; entry < 4; ++entry) {
            typed << w->drill()->word().surface;
            TypeEntry(w.get(), *w);
            m_clock.advance(30);
        }
        QCOMPARE(typed, QStringList({ "ねこ2。", "ねこ3。", "ねこ1。", "ねこ2。" }));
        QCOMPARE(Child<QLabel>(w.get(), "lblNext")->text(), QStringLiteral("ねこ1。"));
        Type(w.get(), QStringLiteral("ne"));
        m_clock.advance(70);
        QTRY_VERIFY(!w->drillRunning());
        QCOMPARE(
            Query(QStringLiteral("select kind || ' ' || test_sec || ' ' || words || ' ' || ms as r from t_wordrun"))
                .value(1),
            QStringLiteral("test 180 5 180000"));
        QString place;
        QVERIFY(ReadSetting(QStringLiteral("romaji.text.猫.txt"), QString(), place).ok());
        QCOMPARE(place, QStringLiteral("2\tねこ3。"));
    }

    // Escape ends a test unstored, and its time no longer runs.
    void escapeEndsATest()
    {
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        chooseTest(w.get(), 300);
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        TypeEntry(w.get(), *w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->drillRunning());
        QVERIFY(w->isVisible());
        m_clock.advance(400);
        QTest::qWait(250);
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("0"));
        QCOMPARE(Child<QLabel>(w.get(), "lblResult")->isVisible(), false);
    }

    // A sentence wider than the window: its guide, reading and surface keep the next key in view.
    void longSentenceStaysInView()
    {
        QVERIFY(writeText(QStringLiteral("長文.txt"),
            "東京へ行くのが好きです、今日は雨ですが明日は晴れです、東京へ行くのが好きです、猫が好きです。\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("長文（文章）")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        auto* romaji = Child<DrillLine>(w.get(), "lblRomaji");
        auto* reading = Child<DrillLine>(w.get(), "lblReading");
        QVERIFY2(romaji->textWidth() > romaji->width(), qPrintable(QString::number(romaji->textWidth())));
        const int keys = int(w->drill()->judge().guide().size());
        for (int i = 0; i < keys - 1; ++i) {
            Type(w.get(), w->drill()->judge().guide().left(1));
            const int done = romaji->done();
            QCOMPARE(done, i + 1);
            QVERIFY2(romaji->characterLeft(done) >= 0 && romaji->characterRight(done) <= romaji->width(),
                qPrintable(QStringLiteral("key %1 at %2").arg(done).arg(romaji->characterLeft(done))));
            QVERIFY(reading->characterLeft(reading->done()) >= 0
                && reading->characterRight(reading->done()) <= reading->width());
        }
        QVERIFY(romaji->scroll() > 0);
        QCOMPARE(romaji->doneColour(), QColor(Qt::black));
        QCOMPARE(reading->doneColour(), DoneKanaColour);
    }

    // A key repaints the two key boxes whose mark changed and the characters of the guide and the
    // reading that changed: no other control, and no whole line.
    void keyRepaintsOnlyWhatChanged()
    {
        QVERIFY(WriteFile(m_root->filePath(QStringLiteral("words/自分.tsv")), "傘\tかさ\n"));
        auto w = open();
        QVERIFY(choose(w.get(), QStringLiteral("自分")));
        QTest::mouseClick(start(w.get()), Qt::LeftButton);
        QApplication::processEvents();
        QTest::qWait(50);
        auto* keyboard = w->findChild<KeyboardPicture*>();
        QWidget* k = keyboard->letterBox('k' - 'a');
        QWidget* a = keyboard->letterBox('a' - 'a');
        auto* romaji = Child<DrillLine>(w.get(), "lblRomaji");
        auto* reading = Child<DrillLine>(w.get(), "lblReading");
        const auto check = [&](char key, QList<QWidget*> allowed, DrillLine* line, int width) {
            PaintLog log(w.get());
            QTest::keyPress(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (key - 'a')));
            QApplication::processEvents();
            QTest::keyRelease(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (key - 'a')));
            QApplication::processEvents();
            // The pushed key's box comes back to its place over the window and the picture.
            allowed << w.get() << keyboard << line;
            for (auto it = log.painted.cbegin(); it != log.painted.cend(); ++it)
                QVERIFY2(allowed.contains(it.key()), qPrintable(it.key()->objectName()));
            QVERIFY(log.painted.contains(line));
            QVERIFY2(log.painted.value(line).boundingRect().width() <= width,
                qPrintable(QString::number(log.painted.value(line).boundingRect().width())));
        };
        // A wrong key is pushed, and the next key's box keeps its mark untouched.
        {
            PaintLog log(w.get());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
            QApplication::processEvents();
            QVERIFY(log.painted.contains(keyboard->letterBox('q' - 'a')));
            QVERIFY(!log.painted.contains(k));
        }
        check('k', { k, a }, romaji, 2 * QFontMetrics(romaji->font()).horizontalAdvance(u'k') + 8);
        // か is complete: of the reading, か alone turns.
        check('a', { a, keyboard->letterBox('s' - 'a'), romaji }, reading,
            QFontMetrics(reading->font()).horizontalAdvance(u'か') + 8);
    }
};

QTEST_MAIN(tst_romajitexts)
#include "tst_romajitexts.moc"
