// The restore command of the portable folder's program.
#include "restorecommand.h"

#include "appinfo.h"
#include "messages.h"
#include "paths.h"
#include "recordsfile.h"
#include "restore.h"
#include "runtimefiles.h"
#include "sidefilejudge.h"
#include "singleinstance.h"
#include "startup.h"
#include "text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace keyflow {

namespace {

    int Fail(const QString& text)
    {
        WriteToStderr(QString::fromLatin1(AppTitle), text);
        return 1;
    }

    void Say(const QString& text)
    {
        // The texts break lines with CrLf; standard output gets a single line feed for each, and
        // one more at the end.
        const QByteArray bytes = (QString(text).replace(CrLf, QStringLiteral("\n")) + u'\n').toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    }

} // namespace

int RunRestoreCommand(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(2);
    const QString usage = QStringLiteral("使い方: keyflow --restore [バックアップのファイル]");
    if (arguments.size() > 1)
        return Fail(usage);
    // An empty name is no file at all, which "not found" with an empty path would not make plain.
    if (arguments.size() == 1 && arguments.first().trimmed().isEmpty())
        return Fail(QStringLiteral("記録を戻せませんでした。バックアップのファイルの名前が空です。戻すバックアップの"
                                   "ファイルを指定するか、名前を付けずに実行すると、検査に通るいちばん新しい"
                                   "バックアップから戻します。")
            + CrLf + CrLf + usage + CrLf + CrLf + QStringLiteral("記録のファイルは変えていません。"));

    // The window's copy would go on writing into the file that is set aside.
    SingleInstance instance(RecordsFolder() + QStringLiteral("/keyflow.lock"));
    if (!instance.acquire())
        return Fail(QStringLiteral("このプログラムは多重起動できません。") + CrLf + CrLf + SecondCopyCause() + CrLf
            + CrLf + QStringLiteral("記録を戻すのは、Keyflowを終えてからにしてください。"));
    if (!instance.notice().isEmpty())
        WriteToStderr(QString::fromLatin1(AppTitle), instance.notice());
    if (const QString problem = RuntimeFileProblem(DataRoot()); !problem.isEmpty())
        return Fail(problem);
    if (!FolderExists(RecordsFolder())) {
        return Fail(QStringLiteral("次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　")
            + RecordsFolder());
    }
    if (const Outcome loaded = LoadSqlite(QString()); !loaded.ok())
        return Fail(loaded.errorText);
    TightenRecordsFolders();

    QString backup;
    if (arguments.isEmpty()) {
        backup = NewestGoodBackup(BackupFolder());
        if (backup.isEmpty()) {
            return Fail(QStringLiteral("記録を戻せませんでした。検査に通るバックアップがありません。") + CrLf + CrLf
                + IndentedPath(BackupFolder()) + CrLf + CrLf + QStringLiteral("記録のファイルは変えていません。"));
        }
    } else {
        backup = QFileInfo(arguments.first()).absoluteFilePath();
    }
    // The side file's Japanese drills are stored after the restore as at the start: only as typed.
    JudgeSideFileUnits(DataRoot());
    const Restored restored = RestoreRecords(DatabasePath(), backup);
    CloseRecords();
    if (!restored.outcome.ok())
        return Fail(restored.outcome.errorText);
    Say(restored.report());
    return 0;
}

} // namespace keyflow
