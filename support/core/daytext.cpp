// The stored texts of days and times, made and read in one place.
#include "daytext.h"

namespace keyflow {

namespace {
    // The digits from..from+count of the text as a number; -1 when one of them is no digit.
    int Digits(QStringView text, qsizetype from, qsizetype count)
    {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c.unicode() - u'0');
        }
        return value;
    }

    QString Padded(int value, int width)
    {
        return QString::number(value).rightJustified(width, u'0');
    }
} // namespace

QString YmdText(const QDate& day)
{
    return Padded(day.year(), 4) + u'/' + Padded(day.month(), 2) + u'/' + Padded(day.day(), 2);
}

QString YmdText(const QDateTime& moment)
{
    return YmdText(moment.toLocalTime().date());
}

QString HnsText(const QDateTime& moment)
{
    const QTime time = moment.toLocalTime().time();
    return Padded(time.hour(), 2) + u':' + Padded(time.minute(), 2) + u':' + Padded(time.second(), 2);
}

QString CompactDayText(const QDate& day)
{
    return Padded(day.year(), 4) + Padded(day.month(), 2) + Padded(day.day(), 2);
}

QDate ParseYmd(QStringView ymd)
{
    if (ymd.size() != 10 || ymd[4] != u'/' || ymd[7] != u'/')
        return {};
    return QDate(Digits(ymd, 0, 4), Digits(ymd, 5, 2), Digits(ymd, 8, 2));
}

QDate ParseCompactDay(QStringView yyyymmdd)
{
    if (yyyymmdd.size() != 8)
        return {};
    return QDate(Digits(yyyymmdd, 0, 4), Digits(yyyymmdd, 4, 2), Digits(yyyymmdd, 6, 2));
}

} // namespace keyflow
