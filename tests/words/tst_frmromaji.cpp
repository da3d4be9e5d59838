// The romaji window as a widget: its lists, a drill typed key by key, the result and the storing,
// on a real database and a data root of its own.
#include "drillline.h"
#include "fakes.h"
#include "frmromaji.h"
#include "kanafixture.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "romajiguide.h"
#include "romajitype.h"
#include "romajiwidgets.h"
#include "storefixture.h"
#include "wordjudge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// The word the window shows now, by its surface among the list's words.
QString ReadingShown(QWidget* window, const QMap<QString, QString>& readings)
{
    return readings.value(window->findChild<DrillLine*>(QStringLiteral("lblWord"))->text());
}

// The text of a line of the drill's display, as it shows it.
QString LineText(QWidget* window, const char* name)
{
    return window->findChild<DrillLine*>(QLatin1String(name))->text();
}

// Plays keys at the widget with the focus, each event a millisecond after the one before: a letter is
// pressed and released; "(x" presses x and holds it; "%x" is a press of x the system repeats without
// saying so, "*x" one it flags, "~x" the flagged release some systems send before each repeat, "=x" a
// release and a press of one moment, unflagged (an X server's repeat the toolkit did not notice);
// ")x" releases x.
void Play(const QString& keys)
{
    static quint64 moment = 1;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QChar mark = u' ';
        if (QStringLiteral("(%*~=)").contains(keys.at(i)))
            mark = keys.at(i++);
        const QChar c = keys.at(i);
        const auto key = static_cast<Qt::Key>(Qt::Key_A + (c.unicode() - u'a'));
        const auto send = [&](QEvent::Type type, bool flagged) {
            QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0, QString(c), flagged);
            event.setTimestamp(mark == u'=' && type == QEvent::KeyPress ? moment : ++moment);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        if (mark == u'=') {
            send(QEvent::KeyRelease, false);
            send(QEvent::KeyPress, false);
            continue;
        }
        if (mark == u' ' || mark == u'(' || mark == u'%' || mark == u'*')
            send(QEvent::KeyPress, mark == u'*');
        if (mark == u' ' || mark == u')' || mark == u'~')
            send(QEvent::KeyRelease, mark == u'~');
    }
}

// Each run of the guide line's text with its colour and whether it is underlined: "ki #000000".
QStringList GuideRuns(DrillLine* line)
{
    QStringList runs;
    for (const DrillLine::Run& run : line->runs())
        runs << run.text + u' ' + run.colour.name() + (run.underlined ? QStringLiteral(" underlined") : QString());
    return runs;
}

// The contrast of two colours as the web's accessibility guidelines measure it, 1 to 21.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

class tst_frmromaji : public QObject {
    Q_OBJECT
private:
    // The data root of the current test. Windows get its path, and init replaces it before each
    // test, which deletes the folder of the one before.
    std::unique_ptr<QTemporaryDir> m_root;
    TestClock m_clock;
    RecordingCuePlayer m_cues;
    RecordingMessages m_messages;
    // Surface and reading of the learner's own words. init writes them to the list file, and the
    // tests use the same map to find the reading of whichever word is on show, so they don't
    // depend on the order of the drill.
    const QMap<QString, QString> m_mine { { QStringLiteral("練習"), QStringLiteral("れんしゅう") },
        { QStringLiteral("漢字"), QStringLiteral("かんじ") }, { QStringLiteral("切符"), QStringLiteral("きっぷ") } };

    std::unique_ptr<frmRomaji> open(bool sound = false, MessageService* messages = nullptr)
    {
        auto window
            = std::make_unique<frmRomaji>(m_clock, m_cues, messages ? *messages : m_messages, m_root->path(), sound);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the romaji window did not become active");
        return window;
    }

    QComboBox* chooser(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("cmbList")); }

    void choose(QWidget* w, const QString& name)
    {
        const int index = chooser(w)->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        chooser(w)->setCurrentIndex(index);
        emit chooser(w)->activated(index);
    }

    // The window open on a list of its own, 切符 alone, with its drill started.
    std::unique_ptr<frmRomaji> startKippu()
    {
        if (!WriteFile(m_root->filePath(QStringLiteral("words/a.tsv")), QStringLiteral("切符\tきっぷ\n").toUtf8()))
            qFatal("cannot write the list");
        auto w = open();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (!w->drillRunning())
            qWarning("the drill did not start");
        return w;
    }

private slots:
    void initTestCase()
    {
        // Sends QStandardPaths to test folders, so that the tests don't touch the user's own
        // settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(LoadSqliteLibraries(StageBin).ok());
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        const QDir root(m_root->path());
        QVERIFY(root.mkpath(QStringLiteral("data")) && root.mkpath(QStringLiteral("lists"))
            && root.mkpath(QStringLiteral("words")) && root.mkpath(QStringLiteral("db")));
        QVERIFY(QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"),
            root.filePath(QStringLiteral("data/kana-romaji.tsv"))));
        for (const QString& level : { QStringLiteral("1-home-top.tsv"), QStringLiteral("3-small-kana.tsv") })
            QVERIFY(QFile::copy(
                QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + level, root.filePath(QStringLiteral("lists/") + level)));
        QByteArray mine = "# 自分の言葉\n";
        for (auto it = m_mine.begin(); it != m_mine.end(); ++it)
            mine += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
        mine += "読めない\t漢字\n";
        QVERIFY(WriteFile(root.filePath(QStringLiteral("words/自分.tsv")), mine));
        QVERIFY(Open(CopyShippedDb(*m_root, QStringLiteral("db/kf.sqlite3"))));
        m_cues.played.clear();
        m_messages.texts.clear();
    }
    void cleanup() { ClosePracticeDb(); }

    void chooserInItsOrder()
    {
        for (const QString& text :
            { QStringLiteral("5-phrases.tsv"), QStringLiteral("6-proverbs.tsv"), QStringLiteral("7-yoji.tsv") })
            QVERIFY(QFile::copy(
                QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + text, m_root->filePath(QStringLiteral("lists/") + text)));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral(" ローマ字練習"));
        QStringList names;
        for (int i = 0; i < chooser(w.get())->count(); ++i)
            names << chooser(w.get())->itemText(i);
        QCOMPARE(names,
            QStringList({ QStringLiteral("自分"), QStringLiteral("レベル1 ホーム段と上段"),
                QStringLiteral("レベル3 小さい字・っ・ん・ー"), QStringLiteral("フレーズ"), QStringLiteral("ことわざ"),
                QStringLiteral("四字熟語"), QStringLiteral("苦手なキー") }));
        // The line the table cannot spell is skipped, and said.
        QVERIFY2(w->findChild<QLabel*>(QStringLiteral("lblNotice"))->text().contains(QStringLiteral("1 行")),
            qPrintable(w->findChild<QLabel*>(QStringLiteral("lblNotice"))->text()));
        // The list chosen last time comes back.
        chooser(w.get())->setCurrentIndex(2);
        emit chooser(w.get())->activated(2);
        w.reset();
        auto again = open();
        QCOMPARE(chooser(again.get())->currentIndex(), 2);
    }

    // A whole drill of the learner's own list: every word typed as the guide spells it, then the
    // result, and the drill stored with a row for each kana unit.
    void drillIsTypedAndStored()
    {
        auto w = open(true);
        QCOMPARE(chooser(w.get())->currentIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->wordCount(), 3);
        int units = 0;
        KeyboardPicture* keyboard = w->findChild<KeyboardPicture*>();
        for (int word = 0; word < 3; ++word) {
            const QString reading = ReadingShown(w.get(), m_mine);
            QVERIFY2(!reading.isEmpty(), qPrintable(LineText(w.get(), "lblWord")));
            const QString keys = PreferredSpelling(ShippedKanaTable(), reading, RomajiStyle::Hepburn);
            // The key the guide asks for is marked as the drills mark their target.
            QLineEdit* next = keyboard->letterBox(keys.at(0).unicode() - u'a');
            QVERIFY(next->font().bold());
            QCOMPARE(next->palette().color(QPalette::Base), QColor(255, 255, 255));
            // A wrong key first: the cue, no advance.
            m_cues.played.clear();
            Type(w.get(), QStringLiteral("q"));
            QCOMPARE(m_cues.played, QStringList { QStringLiteral("notify.wav") });
            QCOMPARE(w->drill()->wordIndex(), word);
            units += int(ShippedKanaTable().split(reading).size());
            Type(w.get(), keys);
            m_clock.advance(1.5);
        }
        QVERIFY(!w->drillRunning());
        const QString result = w->findChild<QLabel*>(QStringLiteral("lblResult"))->text();
        QVERIFY2(result.contains(QStringLiteral("正確さ")), qPrintable(result));
        QCOMPARE(
            Query(QStringLiteral("select list || ' ' || words || ' ' || kana || ' ' || misses as r from t_wordrun"))
                .value(1),
            QStringLiteral("自分 3 %1 3").arg(units));
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_kana")).value(1), QString::number(units));
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_run where wordrun is not null")).value(1),
            QStringLiteral("1"));
        QCOMPARE(Query(QStringLiteral("select typed from t_kana where kana = 'っ'")).value(1), QStringLiteral("p"));
    }

    // The records refuse the finished drill until the learner tries again: it is stored once, and a
    // key box pushed while the box was open, whose release the window never saw, is back at its place.
    void drillStoredAfterAsking()
    {
        AskingMessages asking;
        auto w = open(false, &asking);
        KeyboardPicture* keyboard = w->findChild<KeyboardPicture*>();
        const int q = Qt::Key_Q - Qt::Key_A;
        const int restingTop = keyboard->letterBox(q)->y();
        asking.onAsk = [&] {
            keyboard->pushKeyAt(LetterKeyCode(q));
            return Open(m_root->filePath(QStringLiteral("db/kf.sqlite3")));
        };
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        for (int word = 0; word < 3; ++word) {
            const QString keys
                = PreferredSpelling(ShippedKanaTable(), ReadingShown(w.get(), m_mine), RomajiStyle::Hepburn);
            Type(w.get(), keys.chopped(1));
            if (word == 2)
                ClosePracticeDb();
            Type(w.get(), keys.right(1));
        }
        QVERIFY(!w->drillRunning());
        QCOMPARE(asking.asked.size(), 1);
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("1"));
        QVERIFY(keyboard->letterBox(q)->y() != restingTop);
        QTRY_COMPARE(keyboard->letterBox(q)->y(), restingTop);
    }

    // Each kana's milliseconds reach the records: from the previous kana's last key to its own last
    // key, across a word's end too; the drill's first kana has no time.
    void kanaTimesAreStored()
    {
        auto w = open();
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        for (int word = 0; word < 3; ++word) {
            const QString keys
                = PreferredSpelling(ShippedKanaTable(), ReadingShown(w.get(), m_mine), RomajiStyle::Hepburn);
            for (const QChar key : keys) {
                m_clock.advance(0.25);
                Type(w.get(), QString(key));
            }
            m_clock.advance(1.0);
        }
        QVERIFY(!w->drillRunning());
        const QStringList rows
            = Query(QStringLiteral("select word, pos, length(typed), ifnull(ms, -1) as ms from t_kana "
                                   "order by word, pos"))
                  .mid(1);
        QVERIFY(rows.size() > 3);
        for (const QString& row : rows) {
            const QStringList f = row.split(u'\t');
            const int word = f[0].toInt();
            const int pos = f[1].toInt();
            const int keys = f[2].toInt();
            const int expected = word == 0 && pos == 0 ? -1 : 250 * keys + (pos == 0 ? 1000 : 0);
            QVERIFY2(f[3].toInt() == expected, qPrintable(row + QStringLiteral(" expected ms %1").arg(expected)));
        }
    }

    // The style chosen in the window is the style the drill's guide spells in.
    void chosenStyleGuides_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("guide");
        QTest::newRow("ヘボン式") << QStringLiteral("optHepburn") << QStringLiteral("chizu");
        QTest::newRow("訓令式") << QStringLiteral("optKunrei") << QStringLiteral("tizu");
    }

    void chosenStyleGuides()
    {
        QFETCH(QString, option);
        QFETCH(QString, guide);
        QVERIFY(WriteFile(m_root->filePath(QStringLiteral("words/地図.tsv")), QByteArray("地図\tちず\n")));
        auto w = open();
        const int list = chooser(w.get())->findText(QStringLiteral("地図"));
        QVERIFY(list >= 0);
        chooser(w.get())->setCurrentIndex(list);
        emit chooser(w.get())->activated(list);
        w->findChild<QRadioButton*>(option)->click();
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->entry().guide(), guide);
        QCOMPARE(LineText(w.get(), "lblRomaji"), guide);
    }

    // Without the history there is nothing to draw the weakest keys by: the learner is told so, and
    // no drill of words at random starts under that name.
    void weakestWithoutTheHistory()
    {
        auto w = open();
        const int weakest = chooser(w.get())->findText(QStringLiteral("苦手なキー"));
        chooser(w.get())->setCurrentIndex(weakest);
        emit chooser(w.get())->activated(weakest);
        QVERIFY(Exec({ QStringLiteral("drop table t_total_kana") }));
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QVERIFY(!w->drillRunning());
        QCOMPARE(m_messages.texts.size(), 1);
        QVERIFY2(m_messages.texts[0].startsWith(
                     QStringLiteral("これまでの記録を読めないため、苦手なかなとキーの言葉を選べません。")),
            qPrintable(m_messages.texts[0]));
    }

    // A sentence's marks and digits are typed on their keys: the comma for 、, Shift+1's ! for ！.
    void marksAreTypedOnTheirKeys()
    {
        QVERIFY(WriteFile(m_root->filePath(QStringLiteral("words/文.tsv")), "はい、２つ！\tはい、２つ！\n"));
        auto w = open();
        const int sentence = chooser(w.get())->findText(QStringLiteral("文"));
        chooser(w.get())->setCurrentIndex(sentence);
        emit chooser(w.get())->activated(sentence);
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QCOMPARE(LineText(w.get(), "lblRomaji"), QStringLiteral("hai,2tsu!"));
        Type(w.get(), QStringLiteral("hai,2tu!"));
        QVERIFY(!w->drillRunning());
        QCOMPARE(Query(QStringLiteral("select group_concat(kana || '=' || typed, ' ') as k from t_kana")).value(1),
            QStringLiteral("は=ha い=i 、=, 2=2 つ=tu !=!"));
        QCOMPARE(Query(QStringLiteral("select misses from t_wordrun")).value(1), QStringLiteral("0"));
    }

    // Level 1 is typed on the home and top rows: its guide shows ti for ち, in both styles, and the
    // keyboard marks T, not C.
    void levelOneKeepsToItsRows_data()
    {
        QTest::addColumn<bool>("kunrei");
        QTest::newRow("Hepburn") << false;
        QTest::newRow("Kunrei") << true;
    }
    void levelOneKeepsToItsRows()
    {
        QFETCH(bool, kunrei);
        const QString level = m_root->filePath(QStringLiteral("lists/1-home-top.tsv"));
        QVERIFY(QFile::remove(level));
        QVERIFY(WriteFile(level, "苺\tいちご\n"));
        auto w = open();
        w->findChild<QRadioButton*>(kunrei ? QStringLiteral("optKunrei") : QStringLiteral("optHepburn"))
            ->setChecked(true);
        const int levelOne = chooser(w.get())->findText(QStringLiteral("レベル1 ホーム段と上段"));
        chooser(w.get())->setCurrentIndex(levelOne);
        emit chooser(w.get())->activated(levelOne);
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QCOMPARE(LineText(w.get(), "lblRomaji"), QStringLiteral("itigo"));
        Type(w.get(), QStringLiteral("i"));
        KeyboardPicture* keyboard = w->findChild<KeyboardPicture*>();
        QVERIFY(keyboard->letterBox('t' - 'a')->font().bold());
        QVERIFY(!keyboard->letterBox('c' - 'a')->font().bold());
        QCOMPARE(keyboard->letterBox('c' - 'a')->palette().color(QPalette::Base), RestingKeyColor);
    }

    // Esc ends a drill unfinished: nothing is stored, and the window stays for the next.
    void escapeEndsUnfinished()
    {
        auto w = open();
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QVERIFY(w->drillRunning());
        // Right for two of the words and wrong for the third; either way the drill is under way
        // and far from finished.
        Type(w.get(), QStringLiteral("k"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->drillRunning());
        QVERIFY(w->isVisible());
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("0"));
        // With no drill running, the same key now closes the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // Shift and Caps Lock do not matter, and during a drill Tab and Space press no button.
    void keysAreKeys()
    {
        auto w = open();
        w->findChild<QRadioButton*>(QStringLiteral("optKunrei"))->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QWidget* holder = QApplication::focusWidget();
        QTest::keyClick(holder, Qt::Key_Tab);
        QTest::keyClick(holder, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), holder);
        QVERIFY(w->drillRunning());
        const QString reading = ReadingShown(w.get(), m_mine);
        const QString keys = PreferredSpelling(ShippedKanaTable(), reading, RomajiStyle::Kunrei);
        QTest::keyClick(holder, static_cast<Qt::Key>(Qt::Key_A + (keys.at(0).unicode() - u'a')), Qt::ShiftModifier);
        QCOMPARE(w->drill()->entry().typed(), keys.left(1));
    }

    // The guide's next key is marked whatever it is, the ー key's hyphen as well as a letter, and
    // the mark moves on as the word is typed.
    void marksTheLongVowelKey()
    {
        QVERIFY(WriteFile(
            m_root->filePath(QStringLiteral("words/a.tsv")), QStringLiteral("コーヒー\tこーひー\n").toUtf8()));
        auto w = open();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w->drillRunning());
        KeyboardPicture* keyboard = w->findChild<KeyboardPicture*>();
        QWidget* minus = keyboard->keyAt(XKey::Minus);
        QCOMPARE(minus->objectName(), QStringLiteral("txtOther_20"));
        Type(w.get(), QStringLiteral("k"));
        QVERIFY(Marked(keyboard->letterBox('o' - 'a')));
        QVERIFY(!Marked(minus));
        Type(w.get(), QStringLiteral("o"));
        QVERIFY(Marked(minus));
        QVERIFY(!Marked(keyboard->letterBox('o' - 'a')));
        // Nothing but the key and, where it needs one, its Shift.
        QVERIFY(!Marked(keyboard->keyAt(XKey::LeftShift)) && !Marked(keyboard->keyAt(XKey::RightShift)));
        Type(w.get(), QStringLiteral("-"));
        QVERIFY(!Marked(minus));
        QVERIFY(Marked(keyboard->letterBox('h' - 'a')));
        Type(w.get(), QStringLiteral("hi-"));
        QVERIFY(!w->drillRunning());
        QVERIFY(!Marked(minus) && !Marked(keyboard->letterBox('h' - 'a')));
    }

    // A held key types its letter once and counts one miss at most, however the system repeats it:
    // with no word of it, or with a flagged release before each flagged repeat.
    void heldKeyIsOneMiss_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("misses");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a right key, repeats not flagged") << QStringLiteral("ki(p%p%p%p)ppu") << 1 << "ki p pu";
        QTest::newRow("a right key, flagged release and repeat")
            << QStringLiteral("ki(p~p*p~p*p~p*p)ppu") << 1 << "ki p pu";
        QTest::newRow("a right key, release and press of one moment")
            << QStringLiteral("ki(p=p=p=p)ppu") << 1 << "ki p pu";
        // Pressed again once released, the key is judged again.
        QTest::newRow("a wrong key, repeats not flagged") << QStringLiteral("k(x%x%x%x)xxippu") << 2 << "ki p pu";
    }
    void heldKeyIsOneMiss()
    {
        QFETCH(QString, keys);
        QFETCH(int, misses);
        QFETCH(QString, typed);
        auto w = startKippu();
        Play(keys);
        QVERIFY(!w->drillRunning());
        // Every key judged is stored, the wrong ones with it: the five letters and each miss.
        QCOMPARE(Query(QStringLiteral("select keys || ' ' || misses as r from t_wordrun")).value(1),
            QStringLiteral("%1 %2").arg(5 + misses).arg(misses));
        QCOMPARE(Query(QStringLiteral("select group_concat(typed, ' ') as t from t_kana")).value(1), typed);
    }

    // A key held while the window loses the keyboard goes back up on the picture: its release goes
    // to the window that has the keyboard now.
    void heldKeyGoesUpWithTheKeyboard()
    {
        auto w = startKippu();
        QLineEdit* p = w->findChild<KeyboardPicture*>()->letterBox('p' - 'a');
        const int rest = p->y();
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_P);
        QVERIFY(p->y() != rest);
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w.get(), &deactivate);
        QCOMPARE(p->y(), rest);
    }

    // A wrong key shows for a moment, sound or none: the key pressed on the picture, and the guide's
    // next letter; the mark stays on the key to press.
    void wrongKeyShowsForAMoment()
    {
        auto w = startKippu();
        KeyboardPicture* keyboard = w->findChild<KeyboardPicture*>();
        auto* guide = w->findChild<DrillLine*>(QStringLiteral("lblRomaji"));
        QLineEdit* wrong = keyboard->letterBox('x' - 'a');
        QLineEdit* next = keyboard->letterBox('i' - 'a');
        const QString typedColour = GuideTypedColor.name();
        const QString restColour = GuideRestColor.name();
        const QString missColour = GuideMissColor.name();
        Play(QStringLiteral("kx"));
        QVERIFY(m_cues.played.isEmpty());
        QCOMPARE(wrong->palette().color(QPalette::Base), MissedKeyColor);
        QVERIFY(Marked(next));
        QCOMPARE(GuideRuns(guide),
            QStringList({ "k " + typedColour, "i " + missColour + " underlined", "ppu " + restColour }));
        QCOMPARE(w->drill()->entry().typed(), QStringLiteral("k"));
        // Then all is as before.
        QTRY_COMPARE_WITH_TIMEOUT(wrong->palette().color(QPalette::Base), RestingKeyColor, 5 * MissShownMs);
        QVERIFY(Marked(next));
        QCOMPARE(GuideRuns(guide), QStringList({ "k " + typedColour, "ippu " + restColour }));
        // The right key ends it at once on the guide: the letter missed is no longer the next.
        Play(QStringLiteral("qi"));
        QCOMPARE(GuideRuns(guide), QStringList({ "ki " + typedColour, "ppu " + restColour }));
        QVERIFY(Marked(keyboard->letterBox('p' - 'a')));
        // A miss on the key to press, its hold, leaves its mark.
        Play(QStringLiteral("(p%p"));
        QVERIFY(Marked(keyboard->letterBox('p' - 'a')));
    }

    // What is still to type reads clearly on the window's grey (4.5:1 at least), and so does the
    // letter a wrong key shows.
    void guideContrast()
    {
        auto w = startKippu();
        auto* guide = w->findChild<DrillLine*>(QStringLiteral("lblRomaji"));
        QVERIFY(!guide->autoFillBackground());
        const QColor background = w->palette().color(QPalette::Window);
        QCOMPARE(background, RestingKeyColor);
        const auto readable = [&background](const QString& run) {
            const double contrast = Contrast(QColor(run.section(u' ', 1, 1)), background);
            if (contrast < 4.5)
                qWarning("%s: %.2f:1", qPrintable(run), contrast);
            return contrast >= 4.5;
        };
        Play(QStringLiteral("k"));
        QCOMPARE(GuideRuns(guide).size(), 2);
        QVERIFY(readable(GuideRuns(guide).last()));
        Play(QStringLiteral("x"));
        const QStringList runs = GuideRuns(guide);
        QCOMPARE(runs.size(), 3);
        QVERIFY(readable(runs.at(1)));
        QVERIFY(readable(runs.at(2)));
    }

    // Keys held with Alt or Ctrl are the window's and the desktop's, no keys of the drill; Alt+F4
    // (the close request) closes the window as 閉じる does, the drill unstored.
    void chordsAreNoKeys()
    {
        auto w = startKippu();
        Play(QStringLiteral("k"));
        QWidget* holder = QApplication::focusWidget();
        QTest::keyClick(holder, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(holder, Qt::Key_W, Qt::AltModifier);
        QTest::keyClick(holder, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(holder, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(w->drillRunning());
        QCOMPARE(w->drill()->entry().typed(), QStringLiteral("k"));
        QCOMPARE(w->drill()->result().misses, 0);
        QCloseEvent close;
        QApplication::sendEvent(w->windowHandle(), &close);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->drillRunning());
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("0"));
    }

    // The result line: the time from the word shown, the right keys a minute, and the kana missed
    // when there were any.
    void resultLine_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("stored"); // keys, misses, ms
        QTest::newRow("a miss") << QStringLiteral("kxippu")
                                << QStringLiteral("1.5秒　120かな/分　200キー/分　正確さ 83.3%\n苦手なかな: き")
                                << QStringLiteral("6 1 0");
        QTest::newRow("none") << QStringLiteral(
            "kippu") << QStringLiteral("1.5秒　120かな/分　200キー/分　正確さ 100.0%\nミスしたかなはありません。")
                              << QStringLiteral("5 0 0");
    }
    void resultLine()
    {
        QFETCH(QString, keys);
        QFETCH(QString, result);
        QFETCH(QString, stored);
        auto w = startKippu();
        m_clock.advance(1.5);
        Play(keys);
        QVERIFY(!w->drillRunning());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblResult"))->text(), result);
        QCOMPARE(
            Query(QStringLiteral("select keys || ' ' || misses || ' ' || ms as r from t_wordrun")).value(1), stored);
    }

    // The drill of the weakest keys says what it does: at random while the records hold no miss.
    void weakestNotice()
    {
        auto w = open();
        auto* notice = w->findChild<QLabel*>(QStringLiteral("lblNotice"));
        choose(w.get(), QStringLiteral("苦手なキー"));
        QVERIFY2(notice->text().contains(QStringLiteral("ランダム")), qPrintable(notice->text()));
        QVERIFY(Exec({ QStringLiteral("insert into t_total_kana(input, kana, typed, misses) "
                                      "values('romaji', 'し', 10, 3)") }));
        choose(w.get(), QStringLiteral("自分"));
        choose(w.get(), QStringLiteral("苦手なキー"));
        QVERIFY2(notice->text().contains(QStringLiteral("ミスの多いかな")), qPrintable(notice->text()));
        QVERIFY(!notice->text().contains(QStringLiteral("ランダム")));
    }

    // A list saved in Shift-JIS, or a file that is no text, is said to be not UTF-8.
    void listNotUtf8_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("Shift-JIS") << QStringLiteral("words-shift-jis.tsv");
        QTest::newRow("binary") << QStringLiteral("words-binary.tsv");
    }
    void listNotUtf8()
    {
        QFETCH(QString, fixture);
        const QString list = m_root->filePath(QStringLiteral("words/a.tsv"));
        QVERIFY(QFile::copy(QStringLiteral(KEYFLOW_SOURCE_DIR "/tests/data/") + fixture, list));
        auto w = open();
        QCOMPARE(chooser(w.get())->currentText(), QStringLiteral("a"));
        const QString notice = w->findChild<QLabel*>(QStringLiteral("lblNotice"))->text();
        QVERIFY2(notice.startsWith(QStringLiteral("UTF-8 のテキストではありません")), qPrintable(notice));
        QVERIFY(notice.endsWith(list));
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->isEnabled());
    }

    // Every key the learner presses goes down on the picture and up again, the signs and Shift as
    // well as the letters; where the event says where its key is, that key.
    void pushesEveryKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<QString>("box");
        const struct {
            const char* name;
            Qt::Key key;
            bool shift;
            int scanCode;
            const char* box;
        } rows[] = {
            { "a", Qt::Key_A, false, 0, "txtKey_0" },
            { "-", Qt::Key_Minus, false, 0, "txtOther_20" },
            { "' (Shift 7)", Qt::Key_Apostrophe, true, 0, "txtOther_16" },
            { "Shift", Qt::Key_Shift, true, 0, "txtOther_28" },
            { "right Shift by position", Qt::Key_Shift, true, XKey::RightShift, "txtOther_38" },
            { ",", Qt::Key_Comma, false, 0, "txtOther_5" },
            { ".", Qt::Key_Period, false, 0, "txtOther_6" },
            { "/", Qt::Key_Slash, false, 0, "txtOther_7" },
            { "[", Qt::Key_BracketLeft, false, 0, "txtOther_1" },
            { "]", Qt::Key_BracketRight, false, 0, "txtOther_4" },
            { "!", Qt::Key_Exclam, true, 0, "txtOther_10" },
            { "?", Qt::Key_Question, true, 0, "txtOther_7" },
            { "~", Qt::Key_AsciiTilde, true, 0, "txtOther_21" },
            { "5", Qt::Key_5, false, 0, "txtOther_14" },
            { "space", Qt::Key_Space, false, 0, "Shape1" },
            { "¥ by position", Qt::Key_Backslash, false, XKey::Yen, "txtOther_22" },
            { "ろ by position", Qt::Key_Backslash, false, XKey::Ro, "txtOther_8" },
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << int(row.key) << row.shift << row.scanCode << QString::fromLatin1(row.box);
    }
    void pushesEveryKey()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, scanCode);
        QFETCH(QString, box);
        auto w = open();
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QVERIFY(w->drillRunning());
        QWidget* pushed = w->findChild<QWidget*>(box);
        QVERIFY(pushed);
        const QPoint rest = pushed->pos();
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QString text
            = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(key)).toLower() : QString();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, quint32(scanCode), 0, 0, text);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QCOMPARE(pushed->pos(), rest + QPoint(0, PressOffset));
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, quint32(scanCode), 0, 0, text);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
        QCOMPARE(pushed->pos(), rest);
    }
};

QTEST_MAIN(tst_frmromaji)
#include "tst_frmromaji.moc"
