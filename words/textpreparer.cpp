// The preparation of a learner's text on a thread of its own, its progress and its result.
#include "textpreparer.h"

#include <QThread>

namespace keyflow {

TextPreparer::TextPreparer(OpenReader openReader, QObject* parent)
    : QObject(parent)
    , m_openReader(std::move(openReader))
{
}

TextPreparer::~TextPreparer()
{
    m_waiting.clear();
    if (m_thread) {
        m_job->cancelled = true;
        m_thread->wait();
        delete m_thread;
    }
}

void TextPreparer::prepare(const QString& textPath)
{
    m_waiting = textPath;
    if (m_thread) {
        // The text being made is no longer wanted: it stops at its next sentences.
        m_job->cancelled = true;
        return;
    }
    startNext();
}

void TextPreparer::cancel()
{
    m_waiting.clear();
    if (m_job)
        m_job->cancelled = true;
}

void TextPreparer::startNext()
{
    if (m_waiting.isEmpty())
        return;
    auto job = std::make_shared<Job>();
    job->path = m_waiting;
    m_waiting.clear();
    m_job = job;
    m_thread = QThread::create([this, job, openReader = m_openReader] {
        PreparedText text = PrepareText(job->path, openReader, [this, job](qsizetype done, qsizetype total) {
            if (job->cancelled)
                return false;
            QMetaObject::invokeMethod(
                this,
                [this, job, done, total] {
                    if (job == m_job && !job->cancelled)
                        emit progress(done, total);
                },
                Qt::QueuedConnection);
            return true;
        });
        QMetaObject::invokeMethod(
            this,
            [this, job, text = std::move(text)]() mutable {
                // A text asked for since replaces this one; one cancelled says so.
                if (!m_waiting.isEmpty())
                    return;
                if (job->cancelled) {
                    text = PreparedText { text.yomiPath, {}, 0, CancelledText(), {} };
                }
                emit prepared(job->path, text);
            },
            Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        m_job.reset();
        startNext();
    });
    m_thread->start();
}

} // namespace keyflow
