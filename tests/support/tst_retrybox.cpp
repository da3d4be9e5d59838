// The box that offers to try storing a run again: Return takes the default, "再試行"; the other
// button, or closing the box, ends. The box of a question with two answers works the same way.
#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace keyflow;

namespace {

// Answers the box once it is the modal window, with the given action.
void AnswerWhenShown(const std::function<void(QMessageBox*)>& answer)
{
    // A zero timer fires only once an event loop runs. The test arms it and then calls the
    // blocking question, whose own loop delivers it, so this has to be called before the box is
    // opened.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // No message box is the active modal window yet, so the same action is queued again
            // for the next turn of the event loop.
            AnswerWhenShown(answer);
            return;
        }
        answer(box);
    });
}

// Compares the exact text of each button and returns null when none has it.
QPushButton* ButtonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

} // namespace

class tst_RetryBox : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("retry");
        QTest::newRow("Return") << "return" << true;
        QTest::newRow("the retry button") << "retry" << true;
        QTest::newRow("the end button") << "end" << false;
        QTest::newRow("Escape") << "escape" << false;
    }

    void answers()
    {
        QFETCH(QString, action);
        QFETCH(bool, retry);
        QString title;
        QString text;
        QString defaultButton;
        // Starts as true so that the check for no icon can only pass if the handler really looked
        // at the box.
        bool hasIcon = true;
        // The handler runs while askRetry is still waiting, so the locals it captures by reference
        // are alive. It reads everything from the box before pressing anything, because the answer
        // closes the box.
        AnswerWhenShown([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            hasIcon = box->icon() != QMessageBox::NoIcon;
            // A box without a default button gives an empty string here, which then fails the
            // comparison at the end instead of crashing the handler.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (action == u"return")
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == u"escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                ButtonWithText(box, QString::fromUtf16(action == u"retry" ? RetryButtonText : EndButtonText))->click();
        });
        BoxMessageService service;
        QCOMPARE(
            service.askRetry(nullptr, QStringLiteral("The database file is locked"), QStringLiteral("Keyflow")), retry);
        QCOMPARE(title, QStringLiteral("Keyflow"));
        QCOMPARE(text, QStringLiteral("The database file is locked"));
        QVERIFY(!hasIcon);
        QCOMPARE(defaultButton, QString::fromUtf16(RetryButtonText));
    }

    void choiceAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("first");
        QTest::newRow("Return") << "return" << true;
        // For the two button rows the action is the button's own text; choiceAnswers passes any
        // action it doesn't recognise to ButtonWithText.
        QTest::newRow("the first answer") << "戻す" << true;
        QTest::newRow("the second answer") << "あとで" << false;
        QTest::newRow("Escape") << "escape" << false;
        // Closing the window has to count as the second answer, just as Escape does, so that
        // dismissing the question never chooses the first.
        QTest::newRow("the close box") << "close" << false;
    }

    void choiceAnswers()
    {
        QFETCH(QString, action);
        QFETCH(bool, first);
        QStringList buttons;
        QString defaultButton;
        bool hasIcon = true;
        AnswerWhenShown([&](QMessageBox* box) {
            // Collects every button, so an extra one beyond the two answers would show up in the
            // comparison below.
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            hasIcon = box->icon() != QMessageBox::NoIcon;
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (action == u"return")
                QTest::keyClick(box, Qt::Key_Return);
            else if (action == u"escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action == u"close")
                box->close();
            else
                ButtonWithText(box, action)->click();
        });
        BoxMessageService service;
        QCOMPARE(service.askChoice(nullptr, QStringLiteral("戻しますか"), QStringLiteral("Keyflow"),
                     QStringLiteral("戻す"), QStringLiteral("あとで")),
            first);
        // The order of a box's buttons depends on the platform's style, so the texts are sorted
        // first. Hiragana comes before kanji by code point, which puts "あとで" ahead of "戻す".
        buttons.sort();
        QCOMPARE(buttons, QStringList({ QStringLiteral("あとで"), QStringLiteral("戻す") }));
        QVERIFY(!hasIcon);
        QCOMPARE(defaultButton, QStringLiteral("戻す"));
    }
};

QTEST_MAIN(tst_RetryBox)
#include "tst_retrybox.moc"
