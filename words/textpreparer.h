// Making a learner's text ready on a thread of its own, so that the window goes on meanwhile.
#pragma once

#include "textprepare.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

namespace keyflow {

// Runs PrepareText for one text at a time on a thread of its own: MeCab may take a second or more
// over a long text, and the window must go on painting and let the learner cancel. A text asked for
// while another is made waits until that one is done; only the last asked for is made, and only its
// result comes. Destroying the preparer cancels what it makes and waits for its thread.
class TextPreparer final : public QObject {
    Q_OBJECT
public:
    explicit TextPreparer(OpenReader openReader, QObject* parent = nullptr);
    ~TextPreparer() override;

    // Starts making the text ready; a text asked for before and not yet ready is dropped.
    void prepare(const QString& textPath);
    // Stops the text being made: its result comes with the reason as its error.
    void cancel();
    bool busy() const { return m_thread != nullptr || !m_waiting.isEmpty(); }

signals:
    // `done` of `total` sentences read for the text being made.
    void progress(qsizetype done, qsizetype total);
    void prepared(const QString& textPath, const keyflow::PreparedText& text);

private:
    struct Job {
        QString path;
        std::atomic<bool> cancelled { false };
    };
    void startNext();

    OpenReader m_openReader;
    QThread* m_thread = nullptr;
    std::shared_ptr<Job> m_job;
    QString m_waiting;
};

} // namespace keyflow
