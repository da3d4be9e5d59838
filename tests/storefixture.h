#pragma once

// Real database files in a temporary folder, and the child process that runs the ending paths.

#include "runs.h"
#include "sqliteaccess.h"
#include "wordruns.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace keyflow::test {

inline const QString StageBin = QStringLiteral(KEYFLOW_STAGE_DIR "/bin");
inline const QString ShippedDb = QStringLiteral(KEYFLOW_STAGE_DIR "/db/kf.sqlite3");
#ifdef KEYFLOW_STORE_CHILD
inline const QString StoreChild = QStringLiteral(KEYFLOW_STORE_CHILD);
#else
inline const QString StoreChild;
#endif

// The exit status storechild_store gives when it cannot give up root.
inline constexpr int ChildCannotDropRoot = 77;

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Sets the permission bits of a name.
inline bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The permission bits of a name, seen without following a link; -1 when there is no such name.
inline int ModeOf(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

// Makes the page of a database file (1 is the first) invalid for SQLite: its first bytes are
// overwritten, so that a read of it, and the integrity check, fail.
inline bool DamagePage(const QString& path, int page)
{
    const QByteArray bytes = FileBytes(path);
    if (bytes.size() < 100)
        return false;
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(static_cast<qint64>(page - 1) * pageSize)
        && file.write(QByteArray(64, '\x7f')) == 64;
}

// A copy of the database that the build ships, writable by its owner.
inline QString CopyShippedDb(const QTemporaryDir& dir, const QString& name = QStringLiteral("kf.sqlite3"))
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(ShippedDb, path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Every name in the folder, hidden ones too, in name order.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Runs statements that must succeed on the open connection.
inline bool Exec(const QStringList& statements)
{
    for (const QString& sql : statements) {
        const Outcome outcome = SQLite3Run(sql);
        if (!outcome.ok()) {
            qWarning("%s", qPrintable(outcome.errorText));
            return false;
        }
    }
    return true;
}

inline QStringList Query(const QString& sql)
{
    QStringList rows;
    const Outcome outcome = SQLite3Query(sql, rows);
    if (!outcome.ok())
        qWarning("%s", qPrintable(outcome.errorText));
    return rows;
}

// Opens a database file that must open.
inline bool Open(const QString& path)
{
    const Outcome outcome = OpenPracticeDb(path);
    if (!outcome.ok())
        qWarning("%s", qPrintable(outcome.errorText));
    return outcome.ok();
}

// Empties every table of the history, as a fresh install has them.
inline bool ClearHistory()
{
    return Exec({ QStringLiteral("delete from t_learn"), QStringLiteral("delete from t_key"),
        QStringLiteral("delete from t_run"), QStringLiteral("delete from t_day_run"),
        QStringLiteral("delete from t_day_key"), QStringLiteral("delete from t_wordrun"),
        QStringLiteral("delete from t_kana"), QStringLiteral("delete from t_day_kana"),
        QStringLiteral("delete from t_total_run"), QStringLiteral("delete from t_total_key"),
        QStringLiteral("delete from t_total_kana") });
}

// A run as a drill finishes it: the drill's letters in their order, each letter `misses` wrong keys
// and 100 ms after the one before.
inline PracticeRun DrillRun(const QDateTime& moment, const QString& target, int seconds, int misses = 0)
{
    PracticeRun run { NewRunId(), moment, target, seconds, {} };
    const char first = target == u"Q-Z" ? 'Q' : 'A';
    const char last = target == u"A-P" ? 'P' : 'Z';
    for (char letter = first; letter <= last; ++letter)
        run.letters.append(LetterStroke { letter, misses, letter == first ? -1 : 100 });
    return run;
}

// A drill's run whose letters, in their order, had the given wrong keys and milliseconds (100 where
// none is given); the first letter has no time.
inline PracticeRun LetterRun(const QDateTime& moment, const QString& target, int seconds, const QList<int>& misses = {},
    const QList<int>& ms = {})
{
    PracticeRun run = DrillRun(moment, target, seconds);
    for (qsizetype i = 0; i < run.letters.size(); ++i) {
        run.letters[i].misses = misses.value(i);
        run.letters[i].ms = i == 0 ? -1 : ms.value(i, 100);
    }
    return run;
}

// Stores a drill's run as the practice window does.
inline bool StoreRun(const QDateTime& moment, const QString& target, int seconds, int misses = 0)
{
    const Outcome outcome = StorePracticeRuns({ DrillRun(moment, target, seconds, misses) });
    if (!outcome.ok())
        qWarning("%s", qPrintable(outcome.errorText));
    return outcome.ok();
}

// A Japanese drill of the given kana, each with its count of wrong keys, typed in one input.
inline WordRun KanaDrill(const QDateTime& moment, KanaInput input, const QList<std::pair<QString, int>>& units)
{
    WordRun run { NewRunId(), moment, QStringLiteral("自分"), 1, int(units.size()), 0, 0, 1000, {} };
    run.input = input;
    for (qsizetype pos = 0; pos < units.size(); ++pos) {
        run.units.append(
            KanaStroke { 0, int(pos), units[pos].first, QStringLiteral("x"), units[pos].second, pos == 0 ? -1 : 200 });
        run.keys += 1 + units[pos].second;
        run.misses += units[pos].second;
    }
    return run;
}

// A database of an earlier version, made the way that version's install made it.
inline QString MakeDbOfVersion(
    const QTemporaryDir& dir, int version, const QString& name = QStringLiteral("old.sqlite3"))
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QProcess tool;
    tool.start(QStringLiteral(KEYFLOW_MAKEDB),
        { QStringLiteral(KEYFLOW_SOURCE_DIR "/data/schema.sql"), path, StageBin, QStringLiteral("--version"),
            QString::number(version) });
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        qWarning("%s", tool.readAllStandardError().constData());
        return QString();
    }
    return path;
}

struct ChildResult {
    int exitCode = -1;
    bool crashed = true;
    QString out;
    QString err;
};

inline ChildResult Finish(QProcess& child, int timeoutMs = 30000)
{
    ChildResult result;
    if (child.error() == QProcess::FailedToStart)
        return result;
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        return result;
    }
    result.exitCode = child.exitCode();
    result.crashed = child.exitStatus() != QProcess::NormalExit;
    result.out = QString::fromUtf8(child.readAllStandardOutput());
    result.err = QString::fromUtf8(child.readAllStandardError());
    return result;
}

inline ChildResult RunChild(const QStringList& arguments, const QString& program = StoreChild)
{
    QProcess child;
    child.start(program, arguments);
    return Finish(child);
}

// Waits until the child has written the line, keeping what it wrote.
inline bool WaitForLine(QProcess& child, const QByteArray& line, QByteArray& seen, int timeoutMs = 10000)
{
    while (!('\n' + seen).contains('\n' + line + '\n')) {
        if (!child.waitForReadyRead(timeoutMs))
            return false;
        seen += child.readAllStandardOutput();
    }
    return true;
}

// What the ending paths leave behind: the box text on stderr after the title, and status 1.
inline QString EndedWith(const QString& text)
{
    return QStringLiteral("Keyflow: ") + text + u'\n';
}

} // namespace keyflow::test
