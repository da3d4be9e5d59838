// The letter boxes are pictures of keys: whatever the mouse does, they show no caret and no
// selection, and no widget that holds the focus takes input-method text.
#include "kanacap.h"
#include "keyboardlayout.h"
#include "practicewindow.h"

#include <QInputMethodQueryEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

namespace {

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the platform's input method asks before it sends any text to the focus.
bool takesInputMethodText(QWidget* widget)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(widget, &query);
    return query.value(Qt::ImEnabled).toBool() || widget->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

class tst_keyboxes : public QObject {
    Q_OBJECT
private:
    PracticeFixture f;

    void openAndCloseRecords(frmKF* w)
    {
        QTimer::singleShot(0, this, [] {
            if (QWidget* records = QApplication::activeModalWidget())
                records->close();
        });
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdOpenFfmRecord")), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(f.openDatabase());
    }

    void init() { f.reset(); }

    void noCaretNoSelection_data()
    {
        QTest::addColumn<QString>("mouse");
        QTest::addColumn<QString>("then");
        for (const char* mouse : { "click", "drag", "double click", "press and hold" })
            QTest::addRow("%s", mouse) << mouse << "";
        QTest::newRow("click, reset") << "click"
                                      << "reset";
        QTest::newRow("click, records window") << "click"
                                               << "records";
        QTest::newRow("drag, drill that targets the key") << "drag"
                                                          << "drill";
        QTest::newRow("double click, drill that targets the key") << "double click"
                                                                  << "drill";
    }
    void noCaretNoSelection()
    {
        QFETCH(QString, mouse);
        QFETCH(QString, then);
        const bool drill = then == QLatin1String("drill");

        // The box as a window shows it that never saw the mouse.
        QImage reference;
        {
            auto untouched = f.makeWindow();
            if (drill)
                child<QPushButton>(untouched.get(), QStringLiteral("cmdAZ"))->click();
            reference = grabbed(letterKey(untouched.get(), 'A'));
        }

        auto w = f.makeWindow();
        QLineEdit* box = letterKey(w.get(), 'A');
        const QPoint left(8, 28);
        const QPoint right(50, 28);
        if (mouse == QLatin1String("click")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, right);
        } else if (mouse == QLatin1String("drag")) {
            QTest::mousePress(box, Qt::LeftButton, {}, left);
            for (int x = left.x(); x <= right.x(); x += 6)
                QTest::mouseMove(box, QPoint(x, 28));
            QTest::mouseRelease(box, Qt::LeftButton, {}, right);
        } else if (mouse == QLatin1String("double click")) {
            QTest::mouseDClick(box, Qt::LeftButton, {}, right);
        } else {
            QTest::mousePress(box, Qt::LeftButton, {}, right);
        }
        if (then == QLatin1String("reset"))
            child<QPushButton>(w.get(), QStringLiteral("cmdCancel"))->click();
        else if (then == QLatin1String("records"))
            openAndCloseRecords(w.get());
        else if (drill)
            child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();

        QVERIFY(!box->hasFocus());
        QVERIFY(!box->hasSelectedText());
        QCOMPARE(box->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(box->text(), QStringLiteral("A"));
        // A caret blinks: watch the box for longer than one whole blink.
        QElapsedTimer watch;
        watch.start();
        const int flash = std::max(QGuiApplication::styleHints()->cursorFlashTime(), 500);
        int grabs = 0;
        while (watch.elapsed() < flash + 300) {
            const QImage painted = grabbed(box);
            QVERIFY2(painted == reference, qPrintable(QStringLiteral("differs after %1 ms").arg(watch.elapsed())));
            ++grabs;
            QTest::qWait(40);
        }
        QVERIFY(grabs >= 5);
        if (mouse == QLatin1String("press and hold"))
            QTest::mouseRelease(box, Qt::LeftButton, {}, right);
    }

    // The holder keeps the focus after a click on a letter box, so typed keys still drive the drill.
    void clickedBoxGivesTheFocusToTheHolder()
    {
        auto w = f.makeWindow();
        child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
        QTest::mouseClick(letterKey(w.get(), 'K'), Qt::LeftButton);
        QTest::mouseDClick(letterKey(w.get(), 'K'), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), child(w.get(), QStringLiteral("picNothing")));
        typeLetters(w.get(), "ABC");
        QCOMPARE(child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("ABC"));
        QCOMPARE(letterKey(w.get(), 'K')->text(), QStringLiteral("K"));
    }

    // The keyboard the practice window draws is its designed one, before and after a drill: each box
    // where the layout puts it with its legend, drawn in an opaque colour, with nothing over it; the
    // kana captions of kana input never reach this window.
    void boxesAsDesigned()
    {
        auto w = f.makeWindow();
        for (const bool afterDrill : { false, true }) {
            if (afterDrill) {
                child<QPushButton>(w.get(), QStringLiteral("cmdQZ"))->click();
                typeLetters(w.get(), "QRSTUVWXYZ");
            }
            const auto check = [&](QLineEdit* box, const KeyBoxSpec& spec, double points) {
                const QString what = box->objectName() + (afterDrill ? QStringLiteral(" after a drill") : QString());
                QVERIFY2(box->geometry() == spec.rect, qPrintable(what));
                QVERIFY2(box->text() == QString::fromUtf8(spec.caption), qPrintable(what));
                QVERIFY2(box->font().pointSizeF() == points && !box->font().bold(), qPrintable(what));
                for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
                    QVERIFY2(box->palette().color(group, QPalette::Text).alpha() == 255, qPrintable(what));
            };
            for (const KeyBoxSpec& spec : LetterKeyLayout())
                check(key(w.get(), spec.element), spec, 15);
            for (const KeyBoxSpec& spec : OtherKeyLayout()) {
                auto* box = child<QLineEdit>(w.get(), QStringLiteral("txtOther_%1").arg(spec.element));
                check(box, spec, 12);
                QCOMPARE(box->palette().color(QPalette::Base), Grey);
            }
            QWidget* space = child(w.get(), QStringLiteral("Shape1"));
            QCOMPARE(space->geometry(), SpaceBarRect());
            QVERIFY(!space->autoFillBackground());
            QVERIFY(w->findChildren<KanaCap*>().isEmpty());
        }
    }

    void noDropsOnTheBoxes()
    {
        auto w = f.makeWindow();
        for (int i = 0; i < 26; ++i)
            QVERIFY(!key(w.get(), i)->acceptDrops());
    }

    // A Japanese input method switched on sends its text only to a focus that asks for it: no widget
    // that holds the focus while choosing, typing or watching the demonstration does.
    void focusTakesNoInputMethodText_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("focus");
        QTest::newRow("choosing") << "choosing"
                                  << "cmdAP";
        QTest::newRow("typing") << "typing"
                                << "picNothing";
        QTest::newRow("typing, after a click on a letter box") << "typing, click"
                                                               << "picNothing";
        QTest::newRow("demonstration") << "demo"
                                       << "picNothing";
        QTest::newRow("finished drill") << "finished"
                                        << "cmdQZ";
        QTest::newRow("after the records window") << "records"
                                                  << "cmdAP";
    }
    void focusTakesNoInputMethodText()
    {
        QFETCH(QString, state);
        QFETCH(QString, focus);
        auto w = f.makeWindow();
        if (state.startsWith(QLatin1String("typing"))) {
            child<QPushButton>(w.get(), QStringLiteral("cmdAZ"))->click();
            typeLetters(w.get(), "AB");
            if (state.endsWith(QLatin1String("click")))
                QTest::mouseClick(letterKey(w.get(), 'C'), Qt::LeftButton);
        } else if (state == QLatin1String("demo")) {
            child<QPushButton>(w.get(), QStringLiteral("cmdDemo"))->click();
        } else if (state == QLatin1String("finished")) {
            child<QPushButton>(w.get(), QStringLiteral("cmdQZ"))->click();
            typeLetters(w.get(), "QRSTUVWXYZ");
        } else if (state == QLatin1String("records")) {
            openAndCloseRecords(w.get());
        }
        // The window's focus widget: the one that has the focus whenever the window is active.
        QWidget* holder = w->focusWidget();
        QVERIFY(holder);
        QCOMPARE(holder->objectName(), focus);
        QVERIFY(!takesInputMethodText(holder));
        // Nor could any other widget of the window that may take the focus, the letter boxes included.
        for (QWidget* widget : w->findChildren<QWidget*>()) {
            if (widget->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!takesInputMethodText(widget), qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(tst_keyboxes)
#include "tst_keyboxes.moc"
