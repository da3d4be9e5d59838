// The start's check of the delivered files: each one there, only the learner's to change, and unchanged.
#include "runtimefiles.h"

#include "fingerprint.h"
#include "paths.h"
#include "writerights.h"

#include <unistd.h>

namespace keyflow {

QString RuntimeFileProblem(const QString& dataRoot)
{
    for (int i = 0; i < RuntimeFileCount; ++i) {
        const RuntimeFile& file = RuntimeFiles[i];
        const QString path = dataRoot + PathSeparator + QString::fromUtf8(file.path);
        const QString name = QString::fromUtf8(file.messageName);
        if (!FileExists(path))
            return name + QStringLiteral("が見つかりません");
        // A file that another user may replace could be other than the one checked by the time it is
        // loaded: its fingerprint proves nothing.
        if (const OthersWrite others = OthersCanWrite(path, ::geteuid()); !others.none())
            return OthersWriteMessage(name, others);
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

} // namespace keyflow
