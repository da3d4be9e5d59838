// The fixed text forms of days and times that the records store.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace keyflow {

// The stored forms of days and times: "yyyy/mm/dd" and "hh:nn:ss" (24-hour), zero-padded so that
// text order is time order, and "yyyymmdd" in file names. Fixed forms, never the user's locale.

QString YmdText(const QDate& day);
// The day and the time of day of a moment in local time.
QString YmdText(const QDateTime& moment);
QString HnsText(const QDateTime& moment);
// "yyyymmdd", as the names of the daily copies and the exported files carry it.
QString CompactDayText(const QDate& day);

// The day of a text of exactly the form "yyyy/mm/dd" (or "yyyymmdd"); invalid for anything else, a
// stored text of another form included, so that it matches no day.
QDate ParseYmd(QStringView ymd);
QDate ParseCompactDay(QStringView yyyymmdd);

} // namespace keyflow
