// The notices about the records that wait until the practice window can show them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace keyflow {

// What the learner is to be told about the records while practising, kept in order until the
// practice window can show it (when it is choosing, never in the middle of a drill). Each notice
// is shown once; it goes to standard error when it is posted, so that a start without a window
// to show it still says it.
class Notices : public QObject {
    Q_OBJECT
public:
    struct Notice {
        QString text;
        // A question has two answers; `answered` is given the learner's choice (true: the first).
        QString yes;
        QString no;
        std::function<void(bool)> answered;
        bool isQuestion() const { return static_cast<bool>(answered); }
    };

    explicit Notices(QObject* parent = nullptr);

    void post(const QString& text);
    void ask(const QString& text, const QString& yes, const QString& no, const std::function<void(bool)>& answered);

    bool isEmpty() const { return m_waiting.isEmpty(); }
    qsizetype size() const { return m_waiting.size(); }
    // The oldest notice, taken out of the queue.
    Notice take();

signals:
    void posted();

private:
    void add(Notice notice);

    QList<Notice> m_waiting;
};

} // namespace keyflow
