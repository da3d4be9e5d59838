// The copies in the backup folder, what each holds and their order, and the note of those found good.
#include "backupcopies.h"

#include "daytext.h"
#include "privatefiles.h"
#include "sqlitefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <sys/stat.h>
#include <tuple>

namespace keyflow {

// The day of a name "kf-yyyymmdd" followed by one of the endings, or an empty text. A newline
// may close the name, as the end of a pattern allows. Matched by hand: compiling a pattern
// would load the pattern library's compiler into a start that has no other use for it.
QString DayOfName(QStringView name, std::initializer_list<QStringView> endings)
{
    if (name.endsWith(u'\n'))
        name.chop(1);
    constexpr qsizetype DayStart = 3;
    constexpr qsizetype DayLength = 8;
    if (!name.startsWith(u"kf-") || name.size() < DayStart + DayLength)
        return QString();
    const QStringView day = name.mid(DayStart, DayLength);
    if (!std::all_of(day.begin(), day.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QString();
    const QStringView ending = name.mid(DayStart + DayLength);
    if (std::find(endings.begin(), endings.end(), ending) == endings.end())
        return QString();
    return day.toString();
}

bool HoldsNewer(const CopyHolding& a, const CopyHolding& b)
{
    if (a.newestRun != b.newestRun)
        return a.newestRun > b.newestRun;
    return a.rows > b.rows;
}

CopyHolding ReadHolding(const QString& path)
{
    CopyHolding holding;
    const QString learn = QStringLiteral("(select ymd || ' ' || hns from t_learn order by ymd desc, hns desc limit 1), "
                                         "(select coalesce(max(rowid), 0) from t_learn)");
    const QString words = QStringLiteral("(select ymd || ' ' || hns from t_wordrun order by ymd desc, hns desc "
                                         "limit 1), (select coalesce(max(id), 0) from t_wordrun)");
    const auto take = [&holding](const SqlRow& row) {
        holding.newestRun = row.text(0);
        holding.rows = row.integer(1);
        if (row.columns() > 2) {
            holding.newestRun = std::max(holding.newestRun, row.text(2));
            holding.rows += row.integer(3);
        }
    };
    // A copy of a version before the Japanese drills were kept has their table not yet.
    if (!SQLite3FileQuery(path, QStringLiteral("select ") + learn + QStringLiteral(", ") + words, {}, take).ok()
        && !SQLite3FileQuery(path, QStringLiteral("select ") + learn, {}, take).ok())
        return {};
    return holding;
}

// What a start that ended during a copy leaves behind: the copy and its journal.
bool IsLeftover(QStringView name)
{
    return !DayOfName(name, { u".sqlite3.tmp", u".sqlite3.tmp-journal" }).isEmpty();
}

// The copies: regular files of the learner named for a real day; nothing else in the folder is
// one. In the folder's order: what they hold is not read here.
std::vector<BackupCopy> ListCopies(const QString& folder)
{
    std::vector<BackupCopy> copies;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString day = DayOfName(name, { u".sqlite3" });
        if (day.isEmpty() || !ParseCompactDay(day).isValid())
            continue;
        const QString path = dir.filePath(name);
        if (KindOf(path) != EntryKind::OwnFile)
            continue;
        struct stat st { };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        copies.push_back({ day, name, static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, {} });
    }
    return copies;
}

// Newest first by what they hold, whatever the name says: a copy made while the clock was wrong is
// as old as its runs. Then by when the file was written, then by name.
void SortNewestFirst(std::vector<BackupCopy>& copies)
{
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
        if (HoldsNewer(a.holding, b.holding) != HoldsNewer(b.holding, a.holding))
            return HoldsNewer(a.holding, b.holding);
        if (a.changedNs != b.changedNs)
            return a.changedNs > b.changedNs;
        return a.name > b.name;
    });
}

// Whether the copy was written in the seven days up to now, by the system's clock, which wrote its
// time of change; a time after now says nothing of its age.
bool WrittenThisWeek(const BackupCopy& copy)
{
    constexpr qint64 Week = 7LL * 24 * 60 * 60 * 1000000000;
    constexpr qint64 Slack = 60LL * 1000000000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    return copy.changedNs > now - Week && copy.changedNs <= now + Slack;
}

// The note: one line per copy found good, "name<TAB>size<TAB>time of change in ns".
QHash<QString, QString> ReadNote(const QString& path)
{
    QHash<QString, QString> good;
    if (KindOf(path) != EntryKind::OwnFile)
        return good;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return good;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            good.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
    }
    return good;
}

void WriteNote(const QString& path, const std::vector<BackupCopy>& good)
{
    QByteArray text;
    for (const BackupCopy& copy : good)
        text += (copy.name + u'\t' + copy.stamp() + u'\n').toUtf8();
    // A note that cannot be written only means the copies are checked again next time.
    std::ignore = ReplacePrivateFile(path, text);
}

} // namespace keyflow
