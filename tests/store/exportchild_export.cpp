// Runs one export in a process of its own, for the failures a test process cannot cause on itself:
// files and folders that the unprivileged user may not write, and a disk that fills up.
//   exportchild_export <db> <csv> [--as-nobody] [--size-limit <bytes>]
// Prints "ok", or the message of the failure, and ends with status 0.
#include "childlimits.h"
#include "childmessages.h"
#include "csvexport.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace keyflow;
using keyflow::test::DropRoot;
using keyflow::test::LimitFileSize;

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
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok())
        return 3;
    if (asNobody && !DropRoot())
        return 77;
    if (!OpenPracticeDb(args[0]).ok())
        return 5;
    if (sizeLimit >= 0 && !LimitFileSize(static_cast<rlim_t>(sizeLimit)))
        return 4;
    const Outcome written = ExportHistoryCsv(args[1]);
    std::printf("%s\n", written.ok() ? "ok" : written.errorText.toUtf8().constData());
    return 0;
}
