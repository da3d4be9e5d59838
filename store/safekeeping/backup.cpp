// The daily copy of the practice records, its check, and the copies kept.
#include "backup.h"

#include "daytext.h"
#include "privatefiles.h"
#include "sqlitefiles.h"
#include "text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace keyflow {

namespace {

    // A source locked by another program is tried again this often, and given up after a while.
    constexpr int BusyRetryMs = 100;
    constexpr qint64 BusyGiveUpMs = 60000;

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

    // What a copy holds, read from it: the moment of its newest run, and how far its rows go (the
    // highest row of its alphabet runs and of its Japanese drills added up, which only grow as runs
    // are stored, whatever the clock says). A copy that cannot be read holds nothing known.
    struct Holding {
        QString newestRun; // "yyyy/MM/dd hh:mm:ss", empty for none
        qint64 rows = -1;
    };

    bool HoldsNewer(const Holding& a, const Holding& b)
    {
        if (a.newestRun != b.newestRun)
            return a.newestRun > b.newestRun;
        return a.rows > b.rows;
    }

    Holding ReadHolding(const QString& path)
    {
        Holding holding;
        const QString learn
            = QStringLiteral("(select ymd || ' ' || hns from t_learn order by ymd desc, hns desc limit 1), "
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

    // A copy as the folder holds it: its name's day, what tells a changed file from the one that was
    // checked, and what it holds.
    struct Copy {
        QString day; // yyyymmdd
        QString name;
        qint64 size = 0;
        qint64 changedNs = 0;
        Holding holding;
        QString stamp() const { return QStringLiteral("%1\t%2").arg(size).arg(changedNs); }
    };

    // The copies: regular files of the learner named for a real day; nothing else in the folder is
    // one. In the folder's order: what they hold is not read here.
    std::vector<Copy> ListCopies(const QString& folder)
    {
        std::vector<Copy> copies;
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
    void SortNewestFirst(std::vector<Copy>& copies)
    {
        std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
            if (HoldsNewer(a.holding, b.holding) != HoldsNewer(b.holding, a.holding))
                return HoldsNewer(a.holding, b.holding);
            if (a.changedNs != b.changedNs)
                return a.changedNs > b.changedNs;
            return a.name > b.name;
        });
    }

    // Whether the copy was written in the seven days up to now, by the system's clock, which wrote its
    // time of change; a time after now says nothing of its age.
    bool WrittenThisWeek(const Copy& copy)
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

    void WriteNote(const QString& path, const std::vector<Copy>& good)
    {
        QByteArray text;
        for (const Copy& copy : good)
            text += (copy.name + u'\t' + copy.stamp() + u'\n').toUtf8();
        // A note that cannot be written only means the copies are checked again next time.
        std::ignore = ReplacePrivateFile(path, text);
    }

    QString PathParagraph(const QString& path)
    {
        return CrLf + CrLf + QStringLiteral("　") + QDir::cleanPath(path);
    }

} // namespace

// What the note said when the checks began, and what the thread found: the new copy's check, and
// that of each copy the note did not know, by its name.
struct DailyBackup::Checked {
    QHash<QString, QString> note;
    Outcome copy;
    QHash<QString, Outcome> others;
    QHash<QString, Holding> holdings; // of every copy but the new one, by its name
};

DailyBackup::DailyBackup(const QString& databasePath, const QString& backupFolder, const QDate& today, QObject* parent)
    : QObject(parent)
    , m_databasePath(databasePath)
    , m_folder(backupFolder)
    , m_today(today)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DailyBackup::stepCopy);
}

DailyBackup::~DailyBackup() = default;

QString DailyBackup::CopyName(const QDate& day)
{
    return QStringLiteral("kf-") + CompactDayText(day) + QStringLiteral(".sqlite3");
}

QString DailyBackup::NoteName()
{
    return QStringLiteral("checked-copies.txt");
}

QStringList DailyBackup::CopiesNewestFirst(const QString& folder)
{
    std::vector<Copy> copies = ListCopies(folder);
    for (Copy& copy : copies)
        copy.holding = ReadHolding(QDir(folder).filePath(copy.name));
    SortNewestFirst(copies);
    QStringList paths;
    for (const Copy& copy : copies)
        paths << QDir(folder).filePath(copy.name);
    return paths;
}

Outcome DailyBackup::CheckCopy(const QString& path)
{
    Outcome outcome = SQLite3FileIntegrity(path);
    qint64 tables = 0;
    if (outcome.ok()) {
        outcome = SQLite3FileQuery(path,
            QStringLiteral("select count(*) from sqlite_schema where type = 'table' and name = 't_learn'"), {},
            [&tables](const SqlRow& row) { tables = row.integer(0); });
    }
    if (outcome.ok() && tables != 1)
        return Outcome::failure(Fault::NotADatabase, QStringLiteral("練習の記録がありません"));
    return outcome;
}

bool DailyBackup::isRunning() const
{
    return m_backup != nullptr || m_checking;
}

QString DailyBackup::temporaryPath() const
{
    return todaysPath() + QStringLiteral(".tmp");
}

QString DailyBackup::todaysPath() const
{
    return QDir(m_folder).filePath(CopyName(m_today));
}

void DailyBackup::start()
{
    if (isRunning())
        return;
    m_report.clear();
    if (const Outcome prepared = PreparePrivateFolder(m_folder); !prepared.ok()) {
        fail(prepared.errorText + PathParagraph(m_folder));
        return;
    }
    switch (KindOf(todaysPath())) {
    case EntryKind::OwnFile:
        return;
    case EntryKind::Missing:
        break;
    default:
        fail(QStringLiteral("今日のコピーの名前のものがすでにありますが、このユーザーのファイルではありません。")
            + PathParagraph(todaysPath()));
        return;
    }
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsLeftover(name) && KindOf(dir.filePath(name)) == EntryKind::OwnFile)
            QFile::remove(dir.filePath(name));
    }
    // The copy is the learner's alone from its first byte: SQLite writes into the file made here.
    if (const Outcome created = CreatePrivateFile(temporaryPath()); !created.ok()) {
        fail(created.errorText);
        return;
    }
    m_backup = std::make_unique<SqliteFileBackup>();
    const Outcome started = m_backup->start(m_databasePath, temporaryPath());
    if (!started.ok()) {
        fail(QStringLiteral("記録のファイルを開けません（%1）。").arg(started.errorText)
            + PathParagraph(m_databasePath));
        return;
    }
    m_busySinceMs = -1;
    m_timer.start(0);
}

void DailyBackup::stepCopy()
{
    if (!m_backup)
        return;
    Outcome failure;
    switch (m_backup->step(PagesPerStep, failure)) {
    case SqliteFileBackup::StepResult::More:
        m_busySinceMs = -1;
        m_timer.start(0);
        return;
    case SqliteFileBackup::StepResult::Busy: {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (m_busySinceMs < 0)
            m_busySinceMs = now;
        if (now - m_busySinceMs >= BusyGiveUpMs) {
            fail(QStringLiteral("記録のファイルがほかのプログラムに使われたままでした。")
                + PathParagraph(m_databasePath));
            return;
        }
        m_timer.start(BusyRetryMs);
        return;
    }
    case SqliteFileBackup::StepResult::Done:
        completeCopy();
        return;
    case SqliteFileBackup::StepResult::Failed:
        fail(QStringLiteral("コピーを書き終えられません（%1）。").arg(failure.errorText)
            + PathParagraph(temporaryPath()));
        return;
    }
}

void DailyBackup::completeCopy()
{
    m_backup.reset();
    // The copies the note does not know as they are now are checked along with the new one.
    const auto checked = std::make_shared<Checked>();
    checked->note = ReadNote(QDir(m_folder).filePath(NoteName()));
    QStringList unknown;
    QStringList all;
    for (const Copy& copy : ListCopies(m_folder)) {
        all << QDir(m_folder).filePath(copy.name);
        if (checked->note.value(copy.name) != copy.stamp())
            unknown << all.last();
    }
    // The checks read whole files, which takes a second or more for a long history: they run on a
    // thread of their own, on connections of their own to the copies, never to the practice database.
    // What each copy holds is read there too, for the choice of the copies kept.
    m_checking = true;
    QThread* worker = QThread::create([checked, path = temporaryPath(), unknown, all] {
        if (!SyncToDisk(path).ok())
            checked->copy = Outcome::failure(Fault::Other, QStringLiteral("コピーをディスクに書き込めません。"));
        else
            checked->copy = CheckCopy(path);
        for (const QString& other : unknown)
            checked->others.insert(QFileInfo(other).fileName(), CheckCopy(other));
        for (const QString& other : all)
            checked->holdings.insert(QFileInfo(other).fileName(), ReadHolding(other));
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, checked] {
        m_checking = false;
        if (!checked->copy.ok()) {
            const QString why = checked->copy.fault == Fault::Damaged
                ? QStringLiteral("コピーが検査に通りません（%1）。").arg(checked->copy.errorText)
                : checked->copy.errorText;
            fail(why + PathParagraph(m_databasePath));
            return;
        }
        keepCopy(*checked);
    });
    worker->start(QThread::LowPriority);
}

void DailyBackup::keepCopy(const Checked& checked)
{
    if (const Outcome moved = MoveWithoutReplacing(temporaryPath(), todaysPath()); !moved.ok()) {
        fail(moved.errorText);
        return;
    }
    // The copy is in place; a folder whose entries cannot be synced keeps it unless the machine loses
    // its power before the system writes them.
    std::ignore = SyncToDisk(m_folder);

    // Today's copy stays whatever the others hold, then the newest good ones by what they hold; a
    // copy that failed its check, or is no database at all, is of no use for restoring and goes. One
    // that could not be checked (locked, unreadable) is kept and checked again next time. The newest
    // copy written in the last seven days stays too, however much older copies hold: a history
    // restored from an old copy must not lose its recent copies to those.
    const QString todaysName = CopyName(m_today);
    std::vector<Copy> copies = ListCopies(m_folder);
    for (Copy& copy : copies)
        copy.holding = checked.holdings.value(copy.name);
    SortNewestFirst(copies);
    const auto failed = [&checked](const Copy& copy) {
        const auto verdict = checked.others.constFind(copy.name);
        return verdict != checked.others.cend()
            && (verdict->fault == Fault::Damaged || verdict->fault == Fault::NotADatabase);
    };
    const auto recent = std::find_if(copies.begin(), copies.end(),
        [&](const Copy& copy) { return copy.name != todaysName && !failed(copy) && WrittenThisWeek(copy); });
    const QString recentName = recent == copies.end() ? QString() : recent->name;
    std::vector<Copy> known;
    int kept = 0;
    QStringList damaged;
    for (const Copy& copy : copies) {
        if (copy.name == todaysName) {
            known.insert(known.begin(), copy);
            ++kept;
        }
    }
    for (const Copy& copy : copies) {
        if (copy.name == todaysName)
            continue;
        const QString path = QDir(m_folder).filePath(copy.name);
        const auto verdict = checked.others.constFind(copy.name);
        const bool checkedNow = verdict != checked.others.cend();
        if (failed(copy)) {
            if (QFile::remove(path))
                damaged << copy.name + QStringLiteral("（") + verdict->errorText + QStringLiteral("）");
        } else if (kept < KeptCopies || copy.name == recentName) {
            ++kept;
            if (checkedNow ? verdict->ok() : checked.note.value(copy.name) == copy.stamp())
                known.push_back(copy);
        } else {
            QFile::remove(path);
        }
    }
    WriteNote(QDir(m_folder).filePath(NoteName()), known);
    if (!damaged.isEmpty()) {
        m_report = QStringLiteral("検査に通らないバックアップを消しました。ほかのバックアップと記録のファイルは"
                                  "検査に通っています。")
            + CrLf + CrLf + damaged.join(CrLf) + PathParagraph(m_folder);
    }
    emit finished(true);
}

void DailyBackup::fail(const QString& reason)
{
    m_timer.stop();
    m_backup.reset();
    if (KindOf(temporaryPath()) == EntryKind::OwnFile)
        QFile::remove(temporaryPath());
    if (KindOf(temporaryPath() + QStringLiteral("-journal")) == EntryKind::OwnFile)
        QFile::remove(temporaryPath() + QStringLiteral("-journal"));
    m_report = QStringLiteral("今日のバックアップを作れませんでした: ") + reason;
    emit finished(false);
}

} // namespace keyflow
