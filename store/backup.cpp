#include "backup.h"

#include "daytext.h"
#include "paths.h"
#include "sqlitefiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <unistd.h>
#include <utility>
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

    // A copy of a day, "kf-yyyymmdd.sqlite3".
    QString CopyDay(QStringView name)
    {
        return DayOfName(name, { u".sqlite3" });
    }

    // What a start that ended during a copy leaves behind: the copy and its journal.
    bool IsLeftover(QStringView name)
    {
        return !DayOfName(name, { u".sqlite3.tmp", u".sqlite3.tmp-journal" }).isEmpty();
    }

    // The copy reaches the disk before it takes its name.
    bool SyncFile(const QString& path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    }

    void SayOneLine(const QString& text)
    {
        QString line = text.simplified();
        std::fprintf(stderr, "Keyflow: %s\n", qUtf8Printable(line));
        std::fflush(stderr);
    }

} // namespace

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

void DailyBackup::PruneCopies(const QString& folder, int keep)
{
    const QDir dir(folder);
    std::vector<std::pair<QString, QString>> copies; // (yyyymmdd, name)
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString day = CopyDay(name);
        if (!day.isEmpty() && ParseCompactDay(day).isValid())
            copies.emplace_back(day, name);
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < copies.size(); ++i)
        QFile::remove(dir.filePath(copies[i].second));
}

bool DailyBackup::isRunning() const
{
    return m_backup != nullptr || m_checking;
}

QString DailyBackup::temporaryPath() const
{
    return QDir(m_folder).filePath(CopyName(m_today) + QStringLiteral(".tmp"));
}

void DailyBackup::start()
{
    if (isRunning() || QFile::exists(QDir(m_folder).filePath(CopyName(m_today))))
        return;
    if (!QDir().mkpath(m_folder)) {
        fail(QStringLiteral("the folder cannot be made: ") + m_folder);
        return;
    }
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (IsLeftover(name))
            QFile::remove(dir.filePath(name));
    }
    m_backup = std::make_unique<SqliteFileBackup>();
    const Outcome started = m_backup->start(m_databasePath, temporaryPath());
    if (!started.ok()) {
        fail(started.errorText);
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
            fail(QStringLiteral("the database stayed locked"));
            return;
        }
        m_timer.start(BusyRetryMs);
        return;
    }
    case SqliteFileBackup::StepResult::Done:
        completeCopy();
        return;
    case SqliteFileBackup::StepResult::Failed:
        fail(failure.errorText);
        return;
    }
}

void DailyBackup::completeCopy()
{
    m_backup.reset();
    // The check reads the whole copy, which takes a second or more for a long history: it runs on a
    // thread of its own, on a connection of its own to the copy, never to the practice database.
    const auto checked = std::make_shared<Outcome>();
    m_checking = true;
    QThread* worker = QThread::create([checked, path = temporaryPath()] {
        if (!SyncFile(path))
            *checked = Outcome::failure(Fault::Other, QStringLiteral("the copy cannot be written to the disk"));
        else
            *checked = SQLite3FileIntegrity(path);
        if (!checked->ok() && checked->fault == Fault::Damaged)
            checked->errorText = QStringLiteral("the copy failed its integrity check: ") + checked->errorText;
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, checked] {
        m_checking = false;
        if (checked->ok())
            keepCopy();
        else
            fail(checked->errorText);
    });
    worker->start(QThread::LowPriority);
}

void DailyBackup::keepCopy()
{
    if (!QFile::rename(temporaryPath(), QDir(m_folder).filePath(CopyName(m_today)))) {
        fail(QStringLiteral("the copy cannot be renamed into place"));
        return;
    }
    PruneCopies(m_folder, KeptCopies);
    emit finished(true);
}

void DailyBackup::fail(const QString& reason)
{
    m_timer.stop();
    m_backup.reset();
    QFile::remove(temporaryPath());
    QFile::remove(temporaryPath() + QStringLiteral("-journal"));
    SayOneLine(QStringLiteral("今日のバックアップを作れませんでした: ") + reason);
    emit finished(false);
}

void StartDailyBackup(QObject* owner, const QDate& today)
{
    const QString db = DataRoot() + QStringLiteral("/db");
    auto* backup = new DailyBackup(db + QStringLiteral("/kf.sqlite3"), db + QStringLiteral("/backup"), today, owner);
    QObject::connect(backup, &DailyBackup::finished, backup, &QObject::deleteLater);
    backup->start();
    if (!backup->isRunning())
        backup->deleteLater();
}

} // namespace keyflow
