// Tests of the practice window frmKF as a widget: its controls, drills, keys and results.
#include "practicewindow.h"

#include "fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

namespace {
// Drives a whole practice window with clicks, key events and a clock set by hand, and checks what
// the learner sees and hears and which runs are stored. Each test makes its own window on the
// shared fixture, whose clock, recorders and database outlive it. Time comes from the test clock
// alone, so it has to be set before the key whose moment counts. Typed keys go to the widget with
// the focus, so the window has to be active before a test types.
const char* const AllLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The prompt while no drill runs. It comes back after a finished drill, a reset or an activation.
const QString Choose = QStringLiteral("どれか選んでください");
} // namespace

// Letters are counted in two ways here: the key boxes from 0, so that txtKey_0 is A, and the
// window's firstLetter, currentLetter and lastLetter from 1. Letter n therefore stands in box n -
// 1.
class tst_frmkf : public QObject {
    Q_OBJECT
private:
    // One copy of the database serves all tests of the class. It lives in the fixture's temporary
    // folder, so the fixture has to outlast every window.
    PracticeFixture f;

    // Starts the drill of the button and types it to the end, the last letter `seconds` after the first.
    void typeDrill(frmKF* w, const char* button, const char* letters, double startSeconds, double seconds)
    {
        // The drill buttons act only while the window is choosing, so an earlier drill has to be
        // finished or reset before this call.
        child<QPushButton>(w, QString::fromLatin1(button))->click();
        // The first letter starts the timing, so the clock is set after the button and before that
        // key. With a start of 36000 and 8 seconds, A falls at 10:00:00 and all the later letters
        // at 10:00:08, which makes 8 seconds.
        f.clock.set(QDate(2024, 5, 7), startSeconds);
        typeKey(w, static_cast<Qt::Key>(Qt::Key_A + (letters[0] - 'A')));
        f.clock.set(QDate(2024, 5, 7), startSeconds + seconds);
        // The letters have to be capitals, since the key code is counted from 'A', and have to
        // cover the button's whole range in order; otherwise the drill stays unfinished.
        typeLetters(w, letters + 1);
    }

    // The state after a reset or an activation. It does not hold after a finished drill, which
    // leaves the typed letters and the result on show. A check that fails in here returns from
    // this helper only: the calling test is marked as failed but goes on with its next line.
    void verifyChoosingPicture(frmKF* w)
    {
        for (int i = 0; i < 26; ++i) {
            QCOMPARE(keyColor(w, i), Grey);
            QVERIFY(!key(w, i)->font().bold());
        }
        auto* input = child<QLabel>(w, QStringLiteral("lblInput"));
        QVERIFY(input->text().isEmpty());
        // isHidden looks at the label's own state, while isVisible, used for the buttons below,
        // also needs the window to be shown.
        QVERIFY(input->isHidden());
        QVERIFY(child<QLabel>(w, QStringLiteral("lblResult"))->text().isEmpty());
        QCOMPARE(child<QLabel>(w, QStringLiteral("lblMain"))->text(), Choose);
        for (const char* name : { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo" })
            QVERIFY(child(w, QString::fromLatin1(name))->isVisible());
        QVERIFY(!w->timer()->isActive());
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
    }

private slots:
    void initTestCase()
    {
        // Points the standard paths at test folders before anything else is opened, so that
        // nothing under them touches the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // A failure here keeps Qt Test from running the tests, which would all lack their
        // database.
        QVERIFY(f.openDatabase());
    }

    // Runs before each test and also before each data row, so the counts of stored runs, cues and
    // messages start from zero. The clock is not reset: a test that depends on the time sets it
    // itself.
    void init() { f.reset(); }

    void firstActivation()
    {
        auto w = f.makeWindow();
        for (int i = 0; i < 26; ++i) {
            QCOMPARE(keyColor(w.get(), i), Grey);
            QCOMPARE(key(w.get(), i)->font().pointSizeF(), 15.0);
            // Boxes 5 and 9 are F and J, the keys on which the index fingers rest.
            QCOMPARE(key(w.get(), i)->font().underline(), i == 5 || i == 9);
            // ClickFocus keeps the boxes out of the Tab order, which tabNeverStopsOnAKeyBox relies
            // on.
            QCOMPARE(key(w.get(), i)->focusPolicy(), Qt::ClickFocus);
        }
        // A loop over the bare literal would also visit its closing zero character; the QByteArray
        // ends at the last letter. The three rows lie 64 pixels apart.
        for (char c : QByteArray("QWERTYUIOP"))
            QCOMPARE(w->keyRestTop(c - 'A'), 320);
        for (char c : QByteArray("ASDFGHJKL"))
            QCOMPARE(w->keyRestTop(c - 'A'), 384);
        for (char c : QByteArray("ZXCVBNM"))
            QCOMPARE(w->keyRestTop(c - 'A'), 448);
        // The rest text has a trailing space, though the box shows a plain "A" at first, as the
        // layout rows have it. The space appears once a box's text has been put back after an
        // edit.
        QCOMPARE(w->keyRestText(0), QStringLiteral("A "));
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QCOMPARE(w->timer()->interval(), 350);
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("lblInput"))->isHidden());
        // A hidden widget cannot hold the focus, so the holder is placed far to the right of the
        // 1024-pixel window instead: out of sight, yet able to take the keys.
        QCOMPARE(child(w.get(), QStringLiteral("picNothing"))->x(), 10000);
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdAP")));
        // The six lines and eight finger labels belong to the guide that Check1 turns on, which is
        // off in a new window.
        for (int i = 0; i < 6; ++i)
            QVERIFY(child(w.get(), QStringLiteral("Line1_%1").arg(i))->isHidden());
        for (int i = 0; i < 8; ++i)
            QVERIFY(child(w.get(), QStringLiteral("lblFingerDisp_%1").arg(i))->isHidden());
    }

    void frame()
    {
        auto w = f.makeWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("青葉工房　タッチタイプ練習 Keyflow.exe Ver2.2.3"));
        QCOMPARE(w->frameGeometry().size(), QSize(1024, 650));
        QCOMPARE(w->frameGeometry().y(), 0);
        // On a screen 800 wide the expected left edge is (800 - 1024) / 2 = -112, so part of the
        // window lies outside the screen on both sides.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred also on a screen narrower than the window (the offscreen screen is 800 wide); the
        // platform may shift a window that overhangs the screen by its frame's width.
        QVERIFY2(qAbs(w->frameGeometry().x() - (screen.width() - 1024) / 2) <= 2, qPrintable(QString::number(w->x())));
        QCOMPARE(w->palette().color(QPalette::Window), Grey);
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->windowIcon().availableSizes(), (QList<QSize> { QSize(16, 16), QSize(32, 32) }));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        // The letter boxes are 57 wide and stand 64 apart: P is nine places right of Q, at 108 + 9
        // * 64 = 684.
        QTest::newRow("Q") << "txtKey_16" << QRect(108, 320, 57, 57) << "Q";
        QTest::newRow("P") << "txtKey_15" << QRect(684, 320, 57, 57) << "P";
        QTest::newRow("A") << "txtKey_0" << QRect(116, 384, 57, 57) << "A";
        QTest::newRow("M") << "txtKey_12" << QRect(508, 448, 57, 57) << "M";
        QTest::newRow("Esc") << "txtOther_39" << QRect(28, 216, 81, 35) << "Esc";
        QTest::newRow("yen") << "txtOther_22" << QRect(864, 256, 57, 57) << "\u00a5";
        QTest::newRow("Enter spans two rows") << "txtOther_9" << QRect(880, 320, 105, 120) << "Enter";
        QTest::newRow("right Shift") << "txtOther_38" << QRect(828, 448, 157, 57) << "Shift";
        QTest::newRow("PrSn") << "txtOther_35" << QRect(648, 512, 45, 57) << "PrSn";
        QTest::newRow("space bar") << "Shape1" << QRect(316, 512, 141, 57) << "";
        // Captions are compared raw, with the "&" that marks the shortcut letter.
        QTest::newRow("cmdAP") << "cmdAP" << QRect(248, 148, 73, 28) << "A～P(&P)";
        QTest::newRow("cmdEnd") << "cmdEnd" << QRect(928, 0, 53, 28) << "終了(&E)";
        QTest::newRow("lblInput") << "lblInput" << QRect(336, 184, 229, 23) << "";
        QTest::newRow("Check1") << "Check1" << QRect(608, 152, 169, 18) << "指ごとの区切りの線を表示";
        QTest::newRow("finger label") << "lblFingerDisp_7" << QRect(332, 576, 25, 13) << "人";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        auto w = f.makeWindow();
        QWidget* widget = child(w.get(), name);
        QCOMPARE(widget->geometry(), rect);
        // QAbstractButton covers push buttons and check boxes alike. A widget of none of the three
        // kinds has only its geometry checked.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(edit->text(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), caption);
    }

    void otherKeysAreDisabledAndGrey()
    {
        auto w = f.makeWindow();
        for (int i = 0; i <= 40; ++i) {
            auto* box = child<QLineEdit>(w.get(), QStringLiteral("txtOther_%1").arg(i));
            QVERIFY(!box->isEnabled());
            // A disabled box is painted with the Disabled group of its palette, so that is the
            // group to ask.
            QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), Grey);
        }
    }

    void fonts()
    {
        auto w = f.makeWindow();
        // The families are compared with FontFamily's answer rather than with fixed names, because
        // the installed fonts differ between machines.
        QCOMPARE(child(w.get(), QStringLiteral("lblMain"))->font().family(), FontFamily(FontRole::PGothic));
        QCOMPARE(child(w.get(), QStringLiteral("lblMain"))->font().pointSizeF(), 11.25);
        QCOMPARE(child(w.get(), QStringLiteral("lblExpl"))->font().family(), FontFamily(FontRole::Gothic));
        QVERIFY(child(w.get(), QStringLiteral("Label3"))->font().bold());
        QCOMPARE(child(w.get(), QStringLiteral("Label3"))->palette().color(QPalette::Window), White);
        // FixedSys 13.5 pt, or a little smaller where the stand-in's letters are wider than FixedSys's.
        const QFont input = child(w.get(), QStringLiteral("lblInput"))->font();
        QCOMPARE(input.family(), FontFamily(FontRole::FixedSys));
        QVERIFY(input.pointSizeF() <= 13.5 && input.pointSizeF() >= 12);
        QCOMPARE(child(w.get(), QStringLiteral("txtOther_0"))->font().pointSizeF(), 12.0);
    }

    void drillStart_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("A-P") << "cmdAP" << 1 << 16 << "A～P(16文字)をタイプしてください";
        // 26 - 17 + 1 = 10 letters, the number the prompt gives.
        QTest::newRow("Q-Z") << "cmdQZ" << 17 << 26 << "Q～Z(10文字)をタイプしてください";
        QTest::newRow("A-Z") << "cmdAZ" << 1 << 26 << "A～Zをタイプしてください";
    }
    void drillStart()
    {
        QFETCH(QString, button);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, prompt);
        auto w = f.makeWindow();
        // A mouse click takes the learner's own route, unlike click(), which also works on a
        // hidden button.
        QTest::mouseClick(child<QPushButton>(w.get(), button), Qt::LeftButton);
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
        QCOMPARE(w->firstLetter(), first);
        QCOMPARE(w->currentLetter(), first);
        QCOMPARE(w->lastLetter(), last);
        for (int n = 1; n <= 26; ++n) {
            // The drill's range turns white and the other boxes stay grey. Only the letter
            // expected next is bold.
            QCOMPARE(keyColor(w.get(), n - 1), (n >= first && n <= last) ? White : Grey);
            QCOMPARE(key(w.get(), n - 1)->font().bold(), n == first);
        }
        auto* input = child<QLabel>(w.get(), QStringLiteral("lblInput"));
        QVERIFY(input->isVisible());
        QVERIFY(input->text().isEmpty());
        // White while typing; the finished drill turns the label light yellow, as qzInFiveSeconds
        // checks.
        QCOMPARE(input->palette().color(QPalette::Window), White);
        auto* main = child<QLabel>(w.get(), QStringLiteral("lblMain"));
        QCOMPARE(main->text(), prompt);
        QCOMPARE(main->pos(), QPoint(404, 128));
        // The label has to be at least as wide as the new prompt, or the text would be cut.
        QVERIFY(main->width() >= main->fontMetrics().horizontalAdvance(prompt));
        for (const char* name : { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo" })
            QVERIFY(child(w.get(), QString::fromLatin1(name))->isHidden());
        QVERIFY(child(w.get(), QStringLiteral("cmdCancel"))->isVisible());
        // Space or Enter typed during the drill reach no visible button.
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("picNothing")));
    }

    void startClearsPreviousResult()
    {
        auto w = f.makeWindow();
        typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 100, 5);
        // Makes sure there is a result to clear; without it the check after the next start would
        // prove nothing.
        QVERIFY(!child<QLabel>(w.get(), QStringLiteral("lblResult"))->text().isEmpty());
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text().isEmpty());
    }

    void drillButtonsIgnoredOutsideChoosing_data()
    {
        QTest::addColumn<QString>("running");
        QTest::newRow("typing") << "cmdQZ";
        QTest::newRow("demo") << "cmdDemo";
    }
    void drillButtonsIgnoredOutsideChoosing()
    {
        QFETCH(QString, running);
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), running)->click();
        // The state is read after the start and compared after the stray clicks, so the same code
        // serves both rows.
        const QString mode = w->sessionMode();
        const QString prompt = child<QLabel>(w.get(), QStringLiteral("lblMain"))->text();
        // Even a click that reaches the handler of a hidden button changes nothing.
        for (const char* name : { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo" })
            child<QPushButton>(w.get(), QString::fromLatin1(name))->click();
        QCOMPARE(w->sessionMode(), mode);
        auto* main = child<QLabel>(w.get(), QStringLiteral("lblMain"));
        QCOMPARE(main->text(), prompt);
        QCOMPARE(main->pos(), QPoint(404, 128));
        QVERIFY(main->width() >= main->fontMetrics().horizontalAdvance(prompt));
        // In the typing row a click that got through would show here: cmdAZ would set the first
        // letter to 1, and cmdAP the last one to 16.
        QCOMPARE(w->firstLetter(), running == QLatin1String("cmdQZ") ? 17 : 1);
        QCOMPARE(w->lastLetter(), 26);
        QCOMPARE(w->timer()->isActive(), running == QLatin1String("cmdDemo"));
    }

    void reset_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("choosing") << "choosing";
        QTest::newRow("typing") << "typing";
        QTest::newRow("demo") << "demo";
        QTest::newRow("finished") << "finished";
    }
    void reset()
    {
        QFETCH(QString, state);
        auto w = f.makeWindow();
        // The "choosing" row matches no branch: a reset of an idle window has to leave the same
        // picture.
        if (state == QLatin1String("typing")) {
            child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
            typeLetters(w.get(), "ABC");
        } else if (state == QLatin1String("demo")) {
            child<QPushButton>(w.get(), QStringLiteral("cmdDemo"))->click();
        } else if (state == QLatin1String("finished")) {
            typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 100, 5);
        }
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdCancel")), Qt::LeftButton);
        verifyChoosingPicture(w.get());
        QCOMPARE(w->demoLetter(), 0);
    }

    void letterKeysAnimateWhileChoosing()
    {
        auto w = f.makeWindow();
        QLineEdit* g = letterKey(w.get(), 'G');
        QWidget* target = QApplication::focusWidget();
        // Press and release are sent apart, because the box is moved only while the key is down:
        // from 384 to 388 and back. It moves straight down, so x stays at 116 + 4 * 64 = 372.
        QTest::keyPress(target, Qt::Key_G);
        QCOMPARE(g->y(), 388);
        QCOMPARE(g->x(), 372);
        QTest::keyRelease(target, Qt::Key_G);
        QCOMPARE(g->y(), 384);
        // A key of another drill moves too, and nothing else changes.
        QTest::keyPress(target, Qt::Key_Z);
        QCOMPARE(letterKey(w.get(), 'Z')->y(), 452);
        QTest::keyRelease(target, Qt::Key_Z);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QVERIFY(child(w.get(), QStringLiteral("lblInput"))->isHidden());
        QVERIFY(f.cues.played.isEmpty());
    }

    void spaceAndEnterMoveNothing()
    {
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        // Starting the drill has moved the focus to the holder, so the widget is asked for after
        // the click and not before it.
        QWidget* target = QApplication::focusWidget();
        QTest::keyPress(target, Qt::Key_Space);
        QTest::keyPress(target, Qt::Key_Return);
        // Checked while both keys are still held, since a box that moved would be back in place
        // after the release.
        for (int i = 0; i < 26; ++i)
            QCOMPARE(key(w.get(), i)->y(), w->keyRestTop(i));
        QTest::keyRelease(target, Qt::Key_Space);
        QTest::keyRelease(target, Qt::Key_Return);
        // The drill runs on: no button was pressed.
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
        QCOMPARE(w->currentLetter(), 1);
    }

    void fingerGuide()
    {
        auto w = f.makeWindow();
        auto* check = child<QCheckBox>(w.get(), QStringLiteral("Check1"));
        // True only if all fourteen parts are in the wanted state. A guide shown in part fails
        // both guideVisible(true) and guideVisible(false), so neither call is the mere opposite of
        // the other.
        const auto guideVisible = [&](bool visible) {
            for (int i = 0; i < 6; ++i)
                if (child(w.get(), QStringLiteral("Line1_%1").arg(i))->isVisible() != visible)
                    return false;
            for (int i = 0; i < 8; ++i)
                if (child(w.get(), QStringLiteral("lblFingerDisp_%1").arg(i))->isVisible() != visible)
                    return false;
            return true;
        };
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        QVERIFY(guideVisible(true));
        // A later activation keeps the guide with the tick.
        w->Activate();
        QVERIFY(guideVisible(true));
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(guideVisible(false));
    }

    void pasteIntoLetterBoxIsUndone()
    {
        auto w = f.makeWindow();
        QLineEdit* q = letterKey(w.get(), 'Q');
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        // With everything selected, the paste replaces the whole text, so an undo that only
        // trimmed the end would not bring the letter back.
        q->selectAll();
        q->paste();
        // The box gets its rest text, with the trailing space, and not the plain letter it showed
        // before.
        QCOMPARE(q->text(), QStringLiteral("Q "));
        // Text can also arrive without a paste or a Latin key, as from an input method. It has to
        // be undone in the same way.
        q->insert(QStringLiteral("あ"));
        QCOMPARE(q->text(), QStringLiteral("Q "));
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("picNothing")));
    }

    void clickOnLetterBoxLeavesFocusOnHolder()
    {
        auto w = f.makeWindow();
        QLineEdit* d = letterKey(w.get(), 'D');
        // The click policy lets the box take the focus for a moment; the window has to pass it on
        // to the holder.
        QTest::mouseClick(d, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("picNothing")));
        QVERIFY(!d->hasFocus());
        // Keys still reach the key handling.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_D);
        QCOMPARE(d->y(), 388);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_D);
        // A plain "D" means the box was never edited: putting its text back would have left "D "
        // with a space.
        QCOMPARE(d->text(), QStringLiteral("D"));
    }

    void tabNeverStopsOnAKeyBox()
    {
        auto w = f.makeWindow();
        QStringList visited;
        // One round has ten stops, so 24 presses go round twice and a little further. A key box
        // that turned up only in a later round would be found too.
        for (int i = 0; i < 24; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(!focus->objectName().startsWith(QLatin1String("txt")), qPrintable(focus->objectName()));
            visited << focus->objectName();
        }
        // The focus starts on cmdAP, so the first press lands on cmdQZ and the tenth is back at
        // the start. The focus holder is one of the stops.
        QCOMPARE(visited.mid(0, 10),
            QStringList({ "cmdQZ", "cmdAZ", "cmdDemo", "cmdCancel", "cmdEnd", "Check1", "chkSound", "cmdOpenFfmRecord",
                "picNothing", "cmdAP" }));
    }

    void activationDuringDrillAbandonsIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("typing") << "cmdAZ";
        QTest::newRow("demo") << "cmdDemo";
    }
    void activationDuringDrillAbandonsIt()
    {
        QFETCH(QString, button);
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), button)->click();
        // In the demonstration the learner's own letters count as well, so both rows are left in
        // the middle of a run.
        typeLetters(w.get(), "AB");
        w->Activate();
        // For the demo row the stopped timer matters most: a tick after the activation would go on
        // typing letters.
        verifyChoosingPicture(w.get());
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdAP")));
    }

    // ---- Typing a drill ----

    void gradedAtoZ_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("result");
        // The rows stand next to the steps of the grade: 3 and 4, 8 and 9, 15 and 16.
        QTest::newRow("3") << 3.0 << " 3秒でタイプしました。自動入力ソフトを使ったでしょう。ズルはだめですよ。";
        QTest::newRow("4") << 4.0 << " 4秒でタイプしました。超人的速さです。";
        QTest::newRow("8") << 8.0 << " 8秒でタイプしました。かなりの速さです。";
        QTest::newRow("9") << 9.0 << " 9秒でタイプしました。十分な速さです。";
        QTest::newRow("10") << 10.0 << " 10秒でタイプしました。十分な速さです。";
        QTest::newRow("15") << 15.0 << " 15秒でタイプしました。この速さなら合格です。";
        QTest::newRow("16") << 16.0 << " 16秒でタイプしました。";
        // The last letter falls at 36000.4, which rounds to 36000, the same whole second as the
        // first: 0 seconds.
        QTest::newRow("same second") << 0.4
                                     << " 0秒でタイプしました。自動入力ソフトを使ったでしょう。ズルはだめですよ。";
    }
    void gradedAtoZ()
    {
        QFETCH(double, seconds);
        QFETCH(QString, result);
        auto w = f.makeWindow();
        typeDrill(w.get(), "cmdAZ", AllLetters, 36000, seconds);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text(), result);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QString::fromLatin1(AllLetters));
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblMain"))->text(), Choose);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        // The focus ends on the button of the drill just typed, not on the first button. The Q-Z
        // and A-P tests check the same for theirs.
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdAZ")));
        QCOMPARE(f.storedRuns().size(), 1);
    }

    void qzInFiveSeconds()
    {
        auto w = f.makeWindow();
        typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 32700, 5);
        auto* input = child<QLabel>(w.get(), QStringLiteral("lblInput"));
        QCOMPARE(input->text(), QStringLiteral("QRSTUVWXYZ"));
        QVERIFY(input->isVisible());
        QCOMPARE(input->palette().color(QPalette::Window), LightYellow);
        // No grade follows: five seconds earn one for A-Z only.
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text(), QStringLiteral(" 5秒でタイプしました。"));
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdQZ")));
        for (const char* name : { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo" })
            QVERIFY(child(w.get(), QString::fromLatin1(name))->isVisible());
        // Stored with the moment of the last letter: 09:05:00 + 5 s.
        QCOMPARE(f.storedRuns(), QStringList { "2024/05/07 09:05:05 Q-Z 5" });
    }

    void apNeverGraded_data()
    {
        // Both times would earn a grade for A-Z, so a grade wrongly given to A-P would show in
        // either row.
        QTest::addColumn<double>("seconds");
        QTest::newRow("2") << 2.0;
        QTest::newRow("7") << 7.0;
    }
    void apNeverGraded()
    {
        QFETCH(double, seconds);
        auto w = f.makeWindow();
        typeDrill(w.get(), "cmdAP", "ABCDEFGHIJKLMNOP", 50000, seconds);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text(), ResultTextFor(seconds));
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdAP")));
        QCOMPARE(f.storedRuns().size(), 1);
        // storedRuns puts target and seconds last, so the end of the text is enough and the time
        // of day stays out of the check.
        QVERIFY(f.storedRuns().first().endsWith(QStringLiteral(" A-P ") + QString::number(int(seconds))));
    }

    void wrongKey_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<Qt::Key>("code");
        QTest::addColumn<QStringList>("cues");
        QTest::newRow("letter, sound on") << true << Qt::Key_E << QStringList { "notify.wav" };
        // C is expected: its neighbours in the alphabet are wrong keys too.
        QTest::newRow("the next letter") << true << Qt::Key_D << QStringList { "notify.wav" };
        QTest::newRow("the previous letter") << true << Qt::Key_B << QStringList { "notify.wav" };
        // Qt normally uses Tab to move the focus before a key handler sees it. During a drill it
        // has to arrive as a wrong key like the others.
        QTest::newRow("tab") << true << Qt::Key_Tab << QStringList { "notify.wav" };
        QTest::newRow("letter, sound off") << false << Qt::Key_E << QStringList {};
        QTest::newRow("digit") << true << Qt::Key_1 << QStringList { "notify.wav" };
        QTest::newRow("space") << true << Qt::Key_Space << QStringList { "notify.wav" };
        QTest::newRow("enter") << true << Qt::Key_Return << QStringList { "notify.wav" };
        QTest::newRow("shift") << true << Qt::Key_Shift << QStringList { "notify.wav" };
    }
    void wrongKey()
    {
        QFETCH(bool, sound);
        QFETCH(Qt::Key, code);
        QFETCH(QStringList, cues);
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(sound);
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        typeLetters(w.get(), "AB");
        // With the sound on, A and B have each played the tick. Clearing them leaves only what the
        // wrong key plays.
        f.cues.played.clear();
        typeKey(w.get(), code);
        QCOMPARE(f.cues.played, cues);
        // A wrong key neither advances nor restarts the drill: C, letter 3 in box 2, is still
        // expected and still bold.
        QCOMPARE(w->currentLetter(), 3);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("AB"));
        QVERIFY(key(w.get(), 2)->font().bold());
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
    }

    void correctKeysPlayTheTick()
    {
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(true);
        typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 1000, 6);
        // One tick for each of the ten letters, the first and the last included, and no further
        // cue for finishing.
        QCOMPARE(f.cues.played, QStringList(10, QStringLiteral("start.wav")));
    }

    // Ticking the box readies the player, so that the first cue does not wait for the sound system;
    // unticking does not.
    void tickingSoundReadiesThePlayer()
    {
        auto w = f.makeWindow();
        // The fixture's reset does not touch this count, and the window has been made by now, so
        // only the clicks below are counted.
        f.cues.prepared = 0;
        auto* sound = child<QCheckBox>(w.get(), QStringLiteral("chkSound"));
        QTest::mouseClick(sound, Qt::LeftButton);
        QCOMPARE(f.cues.prepared, 1);
        QTest::mouseClick(sound, Qt::LeftButton);
        QVERIFY(!sound->isChecked());
        QCOMPARE(f.cues.prepared, 1);
        QVERIFY(f.cues.played.isEmpty());
    }

    void shiftAndCapsLockCountAsTheLetter()
    {
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        QWidget* target = QApplication::focusWidget();
        // keyClick also sends a press of Shift itself. That is a wrong key, but it does not move
        // the drill on, so A still counts.
        QTest::keyClick(target, Qt::Key_A, Qt::ShiftModifier);
        // Caps Lock: the key of B with an upper-case character and no modifier.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("B"));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("B"));
        QApplication::sendEvent(target, &release);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("AB"));
        QCOMPARE(w->currentLetter(), 3);
    }

    void autoRepeatCountsAsWrong()
    {
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(true);
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        QWidget* target = QApplication::focusWidget();
        QTest::keyPress(target, Qt::Key_A);
        // A second press of A with no release in between and no repeat mark. B is expected by now,
        // so A is wrong.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
        // The last argument marks the event as an auto-repeat. It is treated like any other press
        // and plays the wrong-key cue again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
        QApplication::sendEvent(target, &repeat);
        QTest::keyRelease(target, Qt::Key_A);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("A"));
        QCOMPARE(f.cues.played, (QStringList { "start.wav", "notify.wav", "notify.wav" }));
        // One release brings the box back to rest after three presses, so the presses must not add
        // up to a lower position.
        QCOMPARE(letterKey(w.get(), 'A')->y(), 384);
    }

    void clockRoundsHalfToEven_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<int>("startSeconds");
        QTest::addColumn<int>("elapsed");
        // Start and end are each rounded to a whole second, halves to the even one, and then
        // subtracted: 10.5 gives 10 and 20.5 gives 20, so 10.
        QTest::newRow("10.5 to 20.5") << 10.5 << 20.5 << 10 << 10;
        // 11.5 gives 12 and 21.5 gives 22, so again 10.
        QTest::newRow("11.5 to 21.5") << 11.5 << 21.5 << 12 << 10;
        // 10 and 22 make 12, though only 11 seconds have passed. Rounding halves up, or rounding
        // the difference, would give 11.
        QTest::newRow("10.5 to 21.5") << 10.5 << 21.5 << 10 << 12;
        // 10.49 gives 10 and 10.51 gives 11: a fiftieth of a second counts as 1.
        QTest::newRow("10.49 to 10.51") << 10.49 << 10.51 << 10 << 1;
        QTest::newRow("across midnight") << 86398.0 << 3.0 << 86398 << 5;
    }
    void clockRoundsHalfToEven()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(int, startSeconds);
        QFETCH(int, elapsed);
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdQZ"))->click();
        f.clock.set(QDate(2024, 5, 7), start);
        typeKey(w.get(), Qt::Key_Q);
        // The start is taken at the first letter, not at the click on the button, which came
        // before the clock was set.
        QCOMPARE(w->startSeconds(), startSeconds);
        // An end smaller than the start means the run crossed midnight, so the date moves on as
        // well. For 86398 and 3 the result is 86400 - 86398 + 3 = 5.
        if (end < start)
            f.clock.set(QDate(2024, 5, 8), end);
        else
            f.clock.set(QDate(2024, 5, 7), end);
        typeLetters(w.get(), "RSTUVWXYZ");
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text(), ResultTextFor(elapsed));
        QVERIFY(f.storedRuns().first().endsWith(QStringLiteral(" Q-Z ") + QString::number(elapsed)));
    }

    void twoDrillsInOneSecondStoreTwoRows()
    {
        auto w = f.makeWindow();
        // 43200.1 and 43200.2 both round to 43200, which is 12:00:00. The two runs agree in every
        // column read back, and still both have to be kept.
        typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 43200.1, 0);
        typeDrill(w.get(), "cmdQZ", "QRSTUVWXYZ", 43200.2, 0);
        QCOMPARE(f.storedRuns(), (QStringList { "2024/05/07 12:00:00 Q-Z 0", "2024/05/07 12:00:00 Q-Z 0" }));
    }

    void recordsWindowOpensModallyAndActivationFollows()
    {
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        typeLetters(w.get(), "AB");
        QPointer<QWidget> seen;
        QRect seenGeometry;
        bool wasModal = false;
        // Set up before the click, because the click does not return until the modal window has
        // closed. The timer fires in the event loop that runs meanwhile, and its code has to close
        // the window to let the test go on.
        QTimer::singleShot(0, this, [&] {
            seen = QApplication::activeModalWidget();
            QVERIFY(seen);
            wasModal = seen->isModal();
            // Copied now, since the window is destroyed after closing and the QPointer then turns
            // null.
            seenGeometry = seen->frameGeometry();
            QCOMPARE(seen->windowTitle(), QStringLiteral(" 記録"));
            // The practice window takes no keys while the records window is open.
            QTest::keyClick(seen, Qt::Key_C);
            seen->close();
        });
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdOpenFfmRecord")), Qt::LeftButton);
        QVERIFY(wasModal);
        QCOMPARE(seenGeometry.top(), w->frameGeometry().top());
        // One pixel is allowed for the halves lost when a centre is computed from whole numbers.
        QVERIFY(qAbs(seenGeometry.center().x() - w->frameGeometry().center().x()) <= 1);
        // Destroyed on closing; the abandoned drill leaves the practice window choosing.
        QTRY_VERIFY(seen.isNull());
        verifyChoosingPicture(w.get());
        // Asks the window for its own focus child, which does not depend on the window being the
        // active one again.
        QCOMPARE(w->focusWidget(), child(w.get(), QStringLiteral("cmdAP")));
        // The C sent to the records window has not moved the practice window's box, which still
        // lies at its rest height.
        QCOMPARE(letterKey(w.get(), 'C')->y(), 448);
    }

    // ---- Guidance ----

    void guidance_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::newRow("lblExpl") << "lblExpl"
                                 << "Keyflo.exeのメッセージ"
                                 << "つまりＡＳＤＦＪＫＬ";
        QTest::newRow("Label1") << "Label1"
                                << "Keyflo.exeのメッセージ"
                                << "スペースキーは親指で";
        QTest::newRow("Label2") << "Label2"
                                << "Keyflo.exeのメッセージ"
                                << "　手のひらや手首を固定して";
        QTest::newRow("Label4") << "Label4"
                                << "Keyflo.exeのメッセージ"
                                << "そしてキーボードでなく";
        // The prompt line's title is spelt "Keyflow", those of the four labels "Keyflo". The texts
        // are compared letter by letter, so a change to either title has to be made here too.
        QTest::newRow("lblMain") << "lblMain"
                                 << "Keyflow.exeのメッセージ"
                                 << "欧米ではタッチタイプは";
    }
    void guidance()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, start);
        auto w = f.makeWindow();
        QWidget* widget = child(w.get(), label);
        // Clicked twice, because the message has to come on every click, with the same text, and
        // not just the first time.
        QTest::mouseClick(widget, Qt::LeftButton);
        QTest::mouseClick(widget, Qt::LeftButton);
        QCOMPARE(f.messages.titles, QStringList(2, title));
        QCOMPARE(f.messages.texts.size(), 2);
        QVERIFY(f.messages.texts.at(0).startsWith(start));
        QCOMPARE(f.messages.texts.at(0), f.messages.texts.at(1));
    }

    void label3IsSilent()
    {
        auto w = f.makeWindow();
        // Label1, Label2 and Label4 each open a message; this label has none.
        QTest::mouseClick(child(w.get(), QStringLiteral("Label3")), Qt::LeftButton);
        QVERIFY(f.messages.texts.isEmpty());
    }

    void promptLineDuringDrill()
    {
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        typeLetters(w.get(), "ABC");
        QTest::mouseClick(child(w.get(), QStringLiteral("lblMain")), Qt::LeftButton);
        QCOMPARE(f.messages.titles, QStringList { "Keyflow.exeのメッセージ" });
        QVERIFY(f.messages.texts.first().endsWith(QStringLiteral("タッチタイプは大きな恩恵をもたらします。\r\n")));
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
        // The message has left the drill where it was: after A, B and C the fourth letter is
        // expected, and D then leads to the fifth.
        QCOMPARE(w->currentLetter(), 4);
        typeLetters(w.get(), "D");
        QCOMPARE(w->currentLetter(), 5);
    }

private:
    // The expected text of a run without a grade, with its leading space. It is spelt out here and
    // not taken from ResultText, so that an error there cannot hide. int() cuts off a fraction
    // where the window rounds, so callers pass whole seconds.
    static QString ResultTextFor(double seconds)
    {
        return u' ' + QString::number(int(seconds)) + QStringLiteral("秒でタイプしました。");
    }
};

// Creates the QApplication that widgets, focus and clipboard need.
QTEST_MAIN(tst_frmkf)
#include "tst_frmkf.moc"
