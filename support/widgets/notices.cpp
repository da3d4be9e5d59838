// The queue of what the learner is to be told once the practice window can show it.
#include "notices.h"

#include "appinfo.h"
#include "messages.h"

#include <utility>

namespace keyflow {

Notices::Notices(QObject* parent)
    : QObject(parent)
{
}

void Notices::post(const QString& text)
{
    if (!text.isEmpty())
        add(Notice { text, QString(), QString(), {} });
}

void Notices::ask(const QString& text, const QString& yes, const QString& no, const std::function<void(bool)>& answered)
{
    add(Notice { text, yes, no, answered });
}

Notices::Notice Notices::take()
{
    return m_waiting.isEmpty() ? Notice() : m_waiting.takeFirst();
}

void Notices::add(Notice notice)
{
    WriteToStderr(QString::fromLatin1(AppTitle), notice.text);
    m_waiting.append(std::move(notice));
    emit posted();
}

} // namespace keyflow
