// The romaji window as a widget: its lists, a drill typed key by key, the result and the storing,
// on a real database and a data root of its own.
#include "drillline.h"
#include "fakes.h"
#include "frmromaji.h"
#include "kanafixture.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "romajitype.h"
#include "storefixture.h"
#include "wordjudge.h"

#include <QApplication>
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

using namespace keyflow;
using namespace keyflow::test;

namespace {

// The word the window shows now, by its surface among the list's words.
QString ReadingShown(QWidget* window, const QMap<QString, QString>& readings)
{
    return readings.value(window->findChild<DrillLine*>(QStringLiteral("lblWord"))->text());
}

QString Guide(QWidget* window)
{
    return window->findChild<DrillLine*>(QStringLiteral("lblRomaji"))->text();
}

bool Marked(QWidget* key)
{
    return key->palette().color(QPalette::Base) == QColor(255, 255, 255) && key->font().bold();
}

} // namespace

class tst_frmromaji : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_root;
    TestClock m_clock;
    RecordingCuePlayer m_cues;
    RecordingMessages m_messages;
    const QMap<QString, QString> m_mine { { QStringLiteral("練習"), QStringLiteral("れんしゅう") },
        { QStringLiteral("漢字"), QStringLiteral("かんじ") }, { QStringLiteral("切符"), QStringLiteral("きっぷ") } };

    std::unique_ptr<frmRomaji> open(bool sound = false)
    {
        auto window = std::make_unique<frmRomaji>(m_clock, m_cues, m_messages, m_root->path(), sound);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the romaji window did not become active");
        return window;
    }

    QComboBox* chooser(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("cmbList")); }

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
            QVERIFY2(!reading.isEmpty(), qPrintable(w->findChild<DrillLine*>(QStringLiteral("lblWord"))->text()));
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

    // A sentence's marks and digits are typed on their keys: the comma for 、, Shift+1's ! for ！.
    void marksAreTypedOnTheirKeys()
    {
        QVERIFY(WriteFile(m_root->filePath(QStringLiteral("words/文.tsv")), "はい、２つ！\tはい、２つ！\n"));
        auto w = open();
        const int sentence = chooser(w.get())->findText(QStringLiteral("文"));
        chooser(w.get())->setCurrentIndex(sentence);
        emit chooser(w.get())->activated(sentence);
        w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->click();
        QCOMPARE(Guide(w.get()), QStringLiteral("hai,2tsu!"));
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
        QCOMPARE(Guide(w.get()), QStringLiteral("itigo"));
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
        Type(w.get(), QStringLiteral("k"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->drillRunning());
        QVERIFY(w->isVisible());
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_wordrun")).value(1), QStringLiteral("0"));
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
        QCOMPARE(w->drill()->judge().typed(), keys.left(1));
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
