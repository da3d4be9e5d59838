/*
 * Gives the program's last words and ends the process. The ending functions write "title: text" to
 * standard error, show it through the current message service where a box is wanted, and finish in
 * EndProgram, which runs no destructors or exit handlers.
 */
#include "messages.h"

#include "appinfo.h"

#include <QMessageBox>

#include <cstdio>
#include <unistd.h>

namespace keyflow {

namespace {
    // Not owned here; null makes messageService() fall back to the built-in box.
    MessageService* g_service = nullptr;

    void writeToStderr(const QString& title, const QString& text)
    {
        const QByteArray line = (title + QStringLiteral(": ") + text).toUtf8();
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
} // namespace

void BoxMessageService::show(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

MessageService& messageService()
{
    static BoxMessageService box;
    return g_service ? *g_service : box;
}

void EndProgram(int status)
{
    // _exit() drops whatever stdio still buffers, so both streams are flushed by hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

void MessageAndEnd(const QString& text, const QString& title, int status)
{
    writeToStderr(title, text);
    messageService().show(nullptr, text, title);
    EndProgram(status);
}

void MessageAndEnd(const QString& text)
{
    MessageAndEnd(text, QString::fromLatin1(AppTitle));
}

void SilentEnd(const QString& reason, int status)
{
    writeToStderr(QString::fromLatin1(AppTitle), reason);
    EndProgram(status);
}

} // namespace keyflow
