// The CSV export of a long history: bench_export [runs, default 100000].
//
// Fills a copy of the shipped database with the runs (no letters), exports it, then adds the letters
// of every run (16, 10 or 26 a run) and exports both files. For comparison it also reads the runs
// the way the records window reads a day, through one query result list, and writes the same file
// from it. Each figure is the best of five exports.

#include "csvexport.h"
#include "historyfill.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace keyflow;
using namespace keyflow::bench;

namespace {

double BestMs(const std::function<bool()>& work)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The same runs file, from the rows of SQLite3Query (every row a tab-joined text in one list).
bool ExportThroughList(const QString& path)
{
    QStringList rows;
    if (!SQLite3Query(ExportRunsSql(), rows).ok())
        return false;
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF") + QStringLiteral("日付,時刻,ドリル,秒\r\n").toUtf8();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList fields = rows.at(i).split(u'\t');
        for (qsizetype f = 0; f < fields.size(); ++f) {
            if (f > 0)
                out.append(',');
            out.append(CsvField(fields.at(f).toUtf8()));
        }
        out.append("\r\n");
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok() || !CopyDatabase(db)
        || !OpenPracticeDb(db).ok())
        return 2;
    if (!FillRuns(runs))
        return 2;

    const QString path = dir.filePath(QStringLiteral("記録.csv"));
    const auto exportAll = [&path] { return ExportHistoryCsv(path).ok(); };
    const double runsOnly = BestMs(exportAll);
    const qint64 runsBytes = QFileInfo(path).size();
    const double throughList = BestMs([&path] { return ExportThroughList(path); });

    if (!FillLetters())
        return 2;
    const double withKeys = BestMs(exportAll);
    const qint64 keysBytes = QFileInfo(KeysExportPath(path)).size();

    std::printf(
        "%d runs, runs file %.1f MiB: export %.0f ms (target 1000 ms)\n", runs, runsBytes / 1048576.0, runsOnly);
    std::printf("the same read through one SQLite3Query result list: %.0f ms\n", throughList);
    std::printf("with the letters of every run, letters file %.1f MiB: export of both files %.0f ms\n",
        keysBytes / 1048576.0, withKeys);
    return runsOnly >= 0 && runsOnly < 1000 ? 0 : 1;
}
