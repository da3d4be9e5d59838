// The daily copy of the practice records made a few pages at a time, its check on a thread, and the
// rotation of the copies kept.
#include "backup.h"

#include "backupcopies.h"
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
#include <memory>
#include <tuple>
#include <vector>

namespace keyflow {

namespace {

    // A source locked by another program is tried again this often, and given up after a while.
    constexpr int BusyRetryMs = 100;
    constexpr qint64 BusyGiveUpMs = 60000;

} // namespace

// What the note said when the checks began, and what the thread found: the new copy's check, and
// that of each copy the note did not know, by its name.
struct DailyBackup::Checked {
    QHash<QString, QString> note;
    Outcome copy;
    QHash<QString, Outcome> others;
    QHash<QString, CopyHolding> holdings; // of every copy but the new one, by its name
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
    std::vector<BackupCopy> copies = ListCopies(folder);
    for (BackupCopy& copy : copies)
        copy.holding = ReadHolding(QDir(folder).filePath(copy.name));
    SortNewestFirst(copies);
    QStringList paths;
    for (const BackupCopy& copy : copies)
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
    for (const BackupCopy& copy : ListCopies(m_folder)) {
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
    std::vector<BackupCopy> copies = ListCopies(m_folder);
    for (BackupCopy& copy : copies)
        copy.holding = checked.holdings.value(copy.name);
    SortNewestFirst(copies);
    const auto failed = [&checked](const BackupCopy& copy) {
        const auto verdict = checked.others.constFind(copy.name);
        return verdict != checked.others.cend()
            && (verdict->fault == Fault::Damaged || verdict->fault == Fault::NotADatabase);
    };
    const auto recent = std::find_if(copies.begin(), copies.end(),
        [&](const BackupCopy& copy) { return copy.name != todaysName && !failed(copy) && WrittenThisWeek(copy); });
    const QString recentName = recent == copies.end() ? QString() : recent->name;
    std::vector<BackupCopy> known;
    int kept = 0;
    QStringList damaged;
    for (const BackupCopy& copy : copies) {
        if (copy.name == todaysName) {
            known.insert(known.begin(), copy);
            ++kept;
        }
    }
    for (const BackupCopy& copy : copies) {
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
