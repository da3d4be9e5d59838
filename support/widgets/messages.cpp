// The message boxes, and the program's ends with and without a message.
#include "messages.h"

#include "appinfo.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <unistd.h>

namespace keyflow {

namespace {
    // Borrowed and never deleted here, so a service must stay alive while it is set; null brings
    // back the built-in box.
    MessageService* g_service = nullptr;
} // namespace

void WriteToStderr(const QString& title, const QString& text)
{
    // Converted first, because fwrite needs the length in UTF-8 bytes, not characters: いいえ is
    // three characters but nine bytes.
    const QByteArray line = (title + QStringLiteral(": ") + text).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool MessageService::askRetry(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, text, title);
    return false;
}

// Unlike the fallbacks of askRetry and askChoice, this one shows nothing: the question goes unseen
// and the answer is no.
bool MessageService::askYesNo(QWidget*, const QString&, const QString&, const QString&)
{
    return false;
}

bool BoxMessageService::askYesNo(QWidget* parent, const QString& text, const QString& title, const QString& yes)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    QPushButton* confirm = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::RejectRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // The buttons are custom ones, for which the result of exec() is opaque, so the clicked button
    // itself is compared.
    return box.clickedButton() == confirm;
}

bool MessageService::askChoice(
    QWidget* parent, const QString& text, const QString& title, const QString&, const QString&)
{
    show(parent, text, title);
    return false;
}

void BoxMessageService::show(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool BoxMessageService::askRetry(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    QPushButton* retry = box.addButton(QString::fromUtf16(RetryButtonText), QMessageBox::AcceptRole);
    QPushButton* end = box.addButton(QString::fromUtf16(EndButtonText), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    // Escape and the close box count as the end button, so dismissing the box gives false.
    box.setEscapeButton(end);
    box.exec();
    return box.clickedButton() == retry;
}

bool BoxMessageService::askChoice(
    QWidget* parent, const QString& text, const QString& title, const QString& first, const QString& second)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

MessageService& messageService()
{
    // Built on the first call even when another service is set; the choice is made again on each
    // call, so setMessageService() takes effect at once.
    static BoxMessageService box;
    return g_service ? *g_service : box;
}

void EndProgram(int status)
{
    // _exit() skips the stdio flush of a normal exit; without these calls, output still buffered,
    // such as stdout going to a pipe, would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

void MessageAndEnd(const QString& text, const QString& title, int status)
{
    // Written before the box, which blocks until it is answered, so the text is already out if the
    // process dies meanwhile.
    WriteToStderr(title, text);
    messageService().show(nullptr, text, title);
    EndProgram(status);
}

void MessageAndEnd(const QString& text)
{
    // Picks the three-argument overload with its default status of 1, so this does not call
    // itself.
    MessageAndEnd(text, QString::fromLatin1(AppTitle));
}

void SilentEnd(const QString& reason, int status)
{
    WriteToStderr(QString::fromLatin1(AppTitle), reason);
    EndProgram(status);
}

} // namespace keyflow
