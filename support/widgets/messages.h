// The message service the windows show their boxes through, and the program's ends.
#pragma once

#include <QString>

class QWidget;

namespace keyflow {

// Shows a modal message box with an OK button only and no icon.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void show(QWidget* parent, const QString& text, const QString& title) = 0;
    // Shows a modal message box, no icon, with the buttons RetryButtonText (the default, taken by
    // Return) and EndButtonText. True when the learner chose to try again. A service that cannot
    // ask shows the text as a plain message and answers "end".
    virtual bool askRetry(QWidget* parent, const QString& text, const QString& title);
    // A question with the buttons `yes` and いいえ (the default, taken by Return and Esc). True for
    // `yes`. A service that cannot ask answers no.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title, const QString& yes);
    // Shows a modal message box, no icon, with the two answers, the first the default (taken by
    // Return) and the second the one Escape and the close box give. True for the first. A service
    // that cannot ask shows the text as a plain message and answers with the second.
    virtual bool askChoice(
        QWidget* parent, const QString& text, const QString& title, const QString& first, const QString& second);
};

inline constexpr char16_t RetryButtonText[] = u"再試行";
inline constexpr char16_t EndButtonText[] = u"終了";

class BoxMessageService final : public MessageService {
public:
    void show(QWidget* parent, const QString& text, const QString& title) override;
    bool askRetry(QWidget* parent, const QString& text, const QString& title) override;
    bool askYesNo(QWidget* parent, const QString& text, const QString& title, const QString& yes) override;
    bool askChoice(QWidget* parent, const QString& text, const QString& title, const QString& first,
        const QString& second) override;
};

// The service used by the ending paths below; BoxMessageService unless one was set.
void setMessageService(MessageService* service);
MessageService& messageService();

// Ends the program at once: no window's close handling and no further statement runs.
[[noreturn]] void EndProgram(int status);

// Writes the text to standard error, shows it, then ends the program with the status.
[[noreturn]] void MessageAndEnd(const QString& text, const QString& title, int status = 1);
[[noreturn]] void MessageAndEnd(const QString& text);

// Writes "title: text" to standard error.
void WriteToStderr(const QString& title, const QString& text);

// A failure that ends the program without a message box still says on standard error what failed.
[[noreturn]] void SilentEnd(const QString& reason, int status = 1);

} // namespace keyflow
