#pragma once

#include <QString>

class QWidget;

namespace keyflow {

// Shows a modal message box with an OK button only and no icon.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void show(QWidget* parent, const QString& text, const QString& title) = 0;
};

class BoxMessageService final : public MessageService {
public:
    void show(QWidget* parent, const QString& text, const QString& title) override;
};

// The service used by the ending paths below; BoxMessageService unless one was set.
void setMessageService(MessageService* service);
MessageService& messageService();

// Ends the program at once: no window's close handling and no further statement runs.
[[noreturn]] void EndProgram(int status);

// Writes the text to standard error, shows it, then ends the program with the status.
[[noreturn]] void MessageAndEnd(const QString& text, const QString& title, int status = 1);
[[noreturn]] void MessageAndEnd(const QString& text);

// A failure that ends the program without a message box still says on standard error what failed.
[[noreturn]] void SilentEnd(const QString& reason, int status = 1);

} // namespace keyflow
