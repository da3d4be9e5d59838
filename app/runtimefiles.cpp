// The verification of the runtime files delivered beside the program.
#include "runtimefiles.h"

#include "fingerprint.h"
#include "messages.h"
#include "paths.h"

namespace keyflow {

QString RuntimeFileProblem(const QString& programFolder)
{
    for (int i = 0; i < RuntimeFileCount; ++i) {
        const RuntimeFile& file = RuntimeFiles[i];
        const QString path = programFolder + PathSeparator + QString::fromUtf8(file.fileName);
        const QString name = QString::fromUtf8(file.messageName);
        if (!FileExists(path))
            return name + QStringLiteral("が見つかりません");
        QString fingerprint;
        const Outcome read = FileFingerprint(path, fingerprint);
        // A file that is there but cannot be read is neither missing nor changed: say why it failed.
        if (!read.ok())
            return name + QStringLiteral("を読み込めません: ") + read.errorText;
        if (fingerprint != QLatin1String(file.fingerprint))
            return name + QStringLiteral("がダウンロードしたときのものとは不一致です");
    }
    return {};
}

void VerifyRuntimeFiles(const QString& programFolder)
{
    const QString problem = RuntimeFileProblem(programFolder);
    if (!problem.isEmpty())
        MessageAndEnd(problem);
}

} // namespace keyflow
