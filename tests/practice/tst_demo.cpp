// Tests of the practice window's demonstration.
#include "practicewindow.h"

#include <QDialog>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// A message box as the learner meets it: a modal window that takes the focus, stays open a while
// with events running, and hands the focus back when it closes, as the window manager does.
class ModalMessages final : public MessageService {
public:
    explicit ModalMessages(int openMs)
        : m_openMs(openMs)
    {
    }
    void show(QWidget* parent, const QString& text, const QString&) override
    {
        texts << text;
        QDialog box(parent);
        box.setModal(true);
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        QApplication::setActiveWindow(&box);
        ok->setFocus();
        if (onOpen)
            onOpen();
        QEventLoop wait;
        QTimer::singleShot(m_openMs, &wait, &QEventLoop::quit);
        wait.exec();
        if (onClose)
            onClose();
        box.hide();
        if (parent)
            QApplication::setActiveWindow(parent->window());
    }
    QStringList texts;
    std::function<void()> onOpen;
    std::function<void()> onClose;

private:
    int m_openMs;
};

} // namespace

class tst_demo : public QObject {
    Q_OBJECT
private:
    PracticeFixture f;

    QLabel* input(frmKF* w) { return child<QLabel>(w, QStringLiteral("lblInput")); }

    // Starts the demonstration with a short tick, so that a whole run takes a fraction of a second.
    void startDemo(frmKF* w, int interval = 15)
    {
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdDemo")), Qt::LeftButton);
        w->timer()->setInterval(interval);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(f.openDatabase());
    }

    void init() { f.reset(); }

    void startState()
    {
        auto w = f.makeWindow();
        typeKey(w.get(), Qt::Key_Q); // a letter while choosing only moves its box
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdDemo")), Qt::LeftButton);
        QCOMPARE(w->sessionMode(), QStringLiteral("デモ"));
        QCOMPARE(w->timer()->interval(), 350);
        // A coarse timer may drift by 5 %, 17.5 ms a tick.
        QCOMPARE(w->timer()->timerType(), Qt::PreciseTimer);
        QVERIFY(w->timer()->isActive());
        QCOMPARE(w->demoLetter(), 0);
        QCOMPARE(w->firstLetter(), 1);
        QCOMPARE(w->lastLetter(), 26);
        QVERIFY(child<QLabel>(w.get(), QStringLiteral("lblMain"))->text().isEmpty());
        QVERIFY(input(w.get())->isVisible());
        for (int i = 0; i < 26; ++i)
            QCOMPARE(keyColor(w.get(), i), White);
        QVERIFY(key(w.get(), 0)->font().bold());
    }

    void wholeRun_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void wholeRun()
    {
        QFETCH(bool, sound);
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(sound);
        QStringList seen;
        connect(w->timer(), &QTimer::timeout, this, [&] { seen << input(w.get())->text(); });
        startDemo(w.get());
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 5000);

        QCOMPARE(input(w.get())->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        // Each tick's letter is handled after the tick returns: the 27th tick sees all 26.
        QCOMPARE(seen.size(), 27);
        QCOMPARE(seen.at(1), QStringLiteral("A"));
        QCOMPARE(seen.at(26), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QCOMPARE(f.cues.played, sound ? QStringList(26, QStringLiteral("start.wav")) : QStringList());
        const QString result = child<QLabel>(w.get(), QStringLiteral("lblResult"))->text();
        QVERIFY2(result.endsWith(QStringLiteral("秒でタイプしました。")), qPrintable(result));
        QCOMPARE(input(w.get())->palette().color(QPalette::Window), LightYellow);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QCOMPARE(w->demoLetter(), 0);
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("cmdAZ")));
        QVERIFY(child(w.get(), QStringLiteral("cmdAP"))->isVisible());
        QVERIFY(f.storedRuns().isEmpty());
        for (int i = 0; i < 26; ++i)
            QCOMPARE(key(w.get(), i)->y(), w->keyRestTop(i));
    }

    void demoTimedWithoutGrade()
    {
        auto w = f.makeWindow();
        f.clock.set(QDate(2024, 5, 7), 100.0);
        int ticks = 0;
        // The 26th tick injects Z, which is handled after the tick: five seconds after A.
        connect(w->timer(), &QTimer::timeout, this, [&] {
            if (++ticks == 26)
                f.clock.set(QDate(2024, 5, 7), 105.0);
        });
        startDemo(w.get());
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 5000);
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblResult"))->text(), QStringLiteral(" 5秒でタイプしました。"));
    }

    void resetStopsBeforeTheNextLetter()
    {
        auto w = f.makeWindow();
        // The reset comes right after the third letter has been handled.
        int ticks = 0;
        connect(w->timer(), &QTimer::timeout, this, [&] {
            if (++ticks == 3)
                QTimer::singleShot(0, child<QPushButton>(w.get(), QStringLiteral("cmdCancel")), &QPushButton::click);
        });
        startDemo(w.get(), 30);
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 3000);
        QCOMPARE(ticks, 3);
        QCOMPARE(w->demoLetter(), 0);
        QTest::qWait(150);
        QCOMPARE(ticks, 3);
        QVERIFY(input(w.get())->text().isEmpty());
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QCOMPARE(w->currentLetter(), 4);
    }

    void learnersOwnKeyAdvancesTheDemo()
    {
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(true);
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdDemo")), Qt::LeftButton);
        typeKey(w.get(), Qt::Key_A); // before the first tick
        QCOMPARE(input(w.get())->text(), QStringLiteral("A"));
        // The learner's keys play nothing in the demonstration, wrong or right.
        typeKey(w.get(), Qt::Key_X);
        QVERIFY(f.cues.played.isEmpty());
        w->timer()->setInterval(15);
        // The injected A is then a wrong key; B onwards arrive as expected.
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 5000);
        QCOMPARE(input(w.get())->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    }

    void drillStartedAfterZSurvivesTheStoppingTick()
    {
        auto w = f.makeWindow();
        // The learner starts Q to Z as soon as Z has completed the demonstration, before the
        // stopping tick.
        int ticks = 0;
        bool stillRunning = false;
        connect(w->timer(), &QTimer::timeout, this, [&] {
            if (++ticks != 26)
                return;
            QTimer::singleShot(0, this, [&] {
                QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
                stillRunning = w->timer()->isActive();
                child<QPushButton>(w.get(), QStringLiteral("cmdQZ"))->click();
            });
        });
        startDemo(w.get(), 40);
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 5000);
        QVERIFY(stillRunning); // the stopping tick came after the drill's start
        QCOMPARE(ticks, 27);
        QCOMPARE(w->sessionMode(), QStringLiteral("タイプ"));
        QVERIFY(letterKey(w.get(), 'Q')->font().bold());
        typeLetters(w.get(), "QRSTUVWXYZ");
        QCOMPARE(f.storedRuns().size(), 1);
    }

    // A guidance message opened during the demonstration: while the box is open no letter is lost,
    // and after it closes the demonstration types on to Z, shows the drill buttons and stores nothing.
    void guidanceDuringTheDemonstration_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("atTick");
        QTest::newRow("prompt line after C") << "lblMain" << 3;
        QTest::newRow("advice after J") << "lblExpl" << 10;
        QTest::newRow("prompt line after Z, before the stopping tick") << "lblMain" << 26;
    }
    void guidanceDuringTheDemonstration()
    {
        QFETCH(QString, label);
        QFETCH(int, atTick);
        ModalMessages messages(400);
        frmKF window(f.clock, f.cues, messages);
        frmKF* w = &window;
        w->SetUpFrame();
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));

        int ticks = 0;
        connect(w->timer(), &QTimer::timeout, this, [&] {
            if (++ticks == atTick)
                QTimer::singleShot(0, this, [&] { QTest::mouseClick(child(w, label), Qt::LeftButton); });
        });
        QString typedAtOpen;
        QString typedAtClose;
        QString modeAtOpen;
        QString modeAtClose;
        messages.onOpen = [&] {
            typedAtOpen = input(w)->text();
            modeAtOpen = w->sessionMode();
        };
        messages.onClose = [&] {
            typedAtClose = input(w)->text();
            modeAtClose = w->sessionMode();
        };
        startDemo(w, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 10000);

        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(typedAtClose, typedAtOpen);
        QCOMPARE(modeAtClose, modeAtOpen);
        QCOMPARE(typedAtOpen.size(), atTick);
        QCOMPARE(input(w)->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QVERIFY(child<QLabel>(w, QStringLiteral("lblResult"))->text().endsWith(QStringLiteral("秒でタイプしました。")));
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QCOMPARE(w->demoLetter(), 0);
        for (const char* name : { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo" })
            QVERIFY(child(w, QString::fromLatin1(name))->isVisible());
        QCOMPARE(QApplication::focusWidget(), child(w, QStringLiteral("cmdAZ")));
        QCOMPARE(ticks, 27);
        QVERIFY(f.storedRuns().isEmpty());
    }

    void lettersThatNeverArriveStopAtTheTick()
    {
        // With the focus in no widget of the window, the injected keys reach nothing.
        auto w = f.makeWindow();
        startDemo(w.get());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 5000);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QVERIFY(input(w.get())->text().isEmpty());
        QVERIFY(child(w.get(), QStringLiteral("cmdAP"))->isHidden());
        // Activation brings the drill buttons back.
        w->Activate();
        QVERIFY(child(w.get(), QStringLiteral("cmdAP"))->isVisible());
    }
};

QTEST_MAIN(tst_demo)
#include "tst_demo.moc"
