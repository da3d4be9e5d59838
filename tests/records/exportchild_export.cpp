// Runs one export in a process of its own, for the failures a test process cannot cause on itself:
// files and folders that the unprivileged user may not write, and a disk that fills up.
//   exportchild_export <db> <csv> [--as-nobody] [--size-limit <bytes>]
// Prints "ok", or the message of the failure, and ends with status 0.
#include "childmessages.h"
#include "csvexport.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace keyflow;

namespace {

// Root writes through any file mode; the unprivileged user does not.
bool DropRoot()
{
    if (::geteuid() != 0)
        return true;
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nogroup) == 0 && ::setuid(nobody) == 0 && ::getuid() == nobody;
}

// Writes past the limit fail as on a full disk, instead of ending the process.
bool LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    static test::NonBlockingMessages messages;
    setMessageService(&messages);

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool asNobody = args.removeAll(QStringLiteral("--as-nobody")) > 0;
    qint64 sizeLimit = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--size-limit")); at >= 0 && at + 1 < args.size()) {
        sizeLimit = args.at(at + 1).toLongLong();
        args.remove(at, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "exportchild_export: bad arguments\n");
        return 2;
    }
    if (LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")) != 0)
        return 3;
    if (asNobody && !DropRoot())
        return 77;
    OpenPracticeDb(args[0]);
    if (sizeLimit >= 0 && !LimitFileSize(static_cast<rlim_t>(sizeLimit)))
        return 4;
    const ExportResult result = ExportHistoryCsv(args[1]);
    std::printf("%s\n", result.error.isEmpty() ? "ok" : result.error.toUtf8().constData());
    return 0;
}
