#pragma once

// A portable folder in a temporary folder: bin/ with the start-up probe, every file the start verifies
// where the install puts it, db/ with a copy of the shipped database. The probe runs in it as a child process,
// optionally as the unprivileged user or with a limit on the size of the files it writes.

#include "childlimits.h"
#include "sqliteaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace keyflow::test {

inline const QString Stage = QStringLiteral(KEYFLOW_STAGE_DIR);

// Where the files the start verifies lie in the portable folder, as "bin/qtbase_ja.qm".
inline QStringList verifiedPlaces()
{
    return QStringLiteral(KEYFLOW_VERIFIED_PLACES).split(u',');
}

// The rights the install gives: folders and programs 0755 (read and run by everyone, changed by the
// owner), other files 0644.
inline const auto ReadAndRunRights = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
inline const auto ReadRights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// The line that a message (title "Keyflow") leaves on standard error.
inline QString messageLine(const QString& text)
{
    return QStringLiteral("Keyflow: ") + text;
}

// The query result rows of a select on the database file, opened for it alone.
inline QStringList queryFile(const QString& path, const QString& sql)
{
    QStringList rows;
    // A query that fails gives no rows, which is what the test then sees.
    if (OpenPracticeDb(path).ok() && !SQLite3Query(sql, rows).ok())
        rows.clear();
    ClosePracticeDb();
    return rows;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How the probe is started: as whom, with what limit on file sizes, with which runtime folder, and
// with which fontconfig file (the machine's own unless one is given).
struct ProbeOptions {
    bool asNobody = false;
    qint64 fileSizeLimit = -1;
    QString runtimeDir;
    QString fontConfig;
};

class PortableFolder {
public:
    PortableFolder()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("db"));
        copy(QStringLiteral(KEYFLOW_TEST_BIN_DIR "/app/keyflow_probe"), bin(QStringLiteral("keyflow_probe")));
        for (const QString& place : verifiedPlaces()) {
            const QString folder = QFileInfo(path(place)).path();
            root.mkpath(folder);
            QFile::setPermissions(folder, ReadAndRunRights);
            copy(Stage + u'/' + place, path(place));
        }
        QFile::setPermissions(path(QStringLiteral("bin")), ReadAndRunRights);
        copy(Stage + QStringLiteral("/db/kf.sqlite3"), db());
    }

    QString path(const QString& relative) const { return QDir::cleanPath(m_dir.filePath(relative)); }
    QString bin(const QString& name) const { return path(QStringLiteral("bin/") + name); }
    QString db() const { return path(QStringLiteral("db/kf.sqlite3")); }
    QString sideFile() const { return path(QStringLiteral("db/kf-unstored-runs.json")); }
    QString lockFile() const { return path(QStringLiteral("db/keyflow.lock")); }

    // A copy with the rights the install gives, whatever the umask of the build.
    static void copy(const QString& from, const QString& to)
    {
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from));
        QFile::setPermissions(to, QFile::permissions(from) & QFile::ExeOwner ? ReadAndRunRights : ReadRights);
    }

    void changeOneByte(const QString& file, qint64 offset)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        char c = 0;
        f.getChar(&c);
        f.seek(offset);
        f.putChar(static_cast<char>(c ^ 0x01));
    }

    // Lets the unprivileged user into every folder and read every file.
    void openToEveryone()
    {
        for (const QString& folder : { m_dir.path(), path(QStringLiteral("bin")), path(QStringLiteral("db")) })
            QFile::setPermissions(folder, ReadAndRunRights);
        QFile::setPermissions(db(), QFile::permissions(db()) | QFile::ReadOther | QFile::ReadGroup);
    }

    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    Run run(const QString& mode = QString(), const ProbeOptions& options = {}) const
    {
        QProcess p;
        start(p, mode, options);
        return finish(p);
    }

    static Run finish(QProcess& p, int timeoutMs = 60000)
    {
        Run r;
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
        }
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    void start(QProcess& p, const QString& mode, const ProbeOptions& options = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!options.runtimeDir.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), options.runtimeDir);
        if (!options.fontConfig.isEmpty())
            env.insert(QStringLiteral("FONTCONFIG_FILE"), options.fontConfig);
        if (options.asNobody) {
            // The unprivileged user has no home or runtime folder of root's to write to.
            env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        p.setProcessEnvironment(env);
        const bool asNobody = options.asNobody;
        const qint64 limit = options.fileSizeLimit;
        p.setChildProcessModifier([asNobody, limit] {
            if (limit >= 0)
                LimitFileSize(static_cast<rlim_t>(limit));
            if (asNobody && !DropRoot())
                ::_exit(77);
        });
        p.start(bin(QStringLiteral("keyflow_probe")), mode.isEmpty() ? QStringList() : QStringList { mode });
    }

private:
    QTemporaryDir m_dir;
};

} // namespace keyflow::test
