// Restoring the practice records from a daily copy: the file and its journal set aside together, the
// copy checked and put in place, then the runs typed since added back.
#include "restore.h"

#include "addback.h"
#include "backup.h"
#include "privatefiles.h"
#include "recordsfile.h"
#include "runsaver.h"
#include "schema.h"
#include "sqlitefiles.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace keyflow {

namespace {

    // What goes with a database file and must move with it.
    const QStringList Companions { QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") };

    Outcome Refused(Fault fault, const QString& why, const QString& path, bool changed = false)
    {
        return Outcome::failure(fault,
            QStringLiteral("記録を戻せませんでした。") + why + CrLf + CrLf + IndentedPath(path)
                + (changed ? QString() : CrLf + CrLf + QStringLiteral("記録のファイルは変えていません。")));
    }

    // The first numbered name beside the file that is free for it and its companions.
    QString AsideName(const QString& dbPath)
    {
        const QFileInfo db(dbPath);
        for (int n = 1; n < 10000; ++n) {
            QString aside = db.dir().filePath(
                QStringLiteral("%1.set-aside-%2.%3").arg(db.completeBaseName()).arg(n).arg(db.suffix()));
            bool free = KindOf(aside) == EntryKind::Missing;
            for (const QString& companion : Companions)
                free = free && KindOf(aside + companion) == EntryKind::Missing;
            if (free)
                return aside;
        }
        return QString();
    }

    // The copy written beside the records, checked as a practice database this program can open.
    Outcome ReadyCopy(const QString& backupPath, const QString& temporary)
    {
        for (const QString& name : QStringList { temporary } + QStringList { temporary + QStringLiteral("-journal") }) {
            if (KindOf(name) == EntryKind::OwnFile)
                QFile::remove(name);
        }
        Outcome outcome = CopyToPrivateFile(backupPath, temporary);
        if (!outcome.ok())
            return Refused(outcome.fault,
                QStringLiteral("バックアップを記録のフォルダに写せません。") + CrLf + outcome.errorText, backupPath);
        outcome = SQLite3FileIntegrity(temporary);
        int version = 0;
        if (outcome.ok())
            outcome = SQLite3FileUserVersion(temporary, version);
        qint64 tables = 0;
        if (outcome.ok()) {
            outcome = SQLite3FileQuery(temporary,
                QStringLiteral("select count(*) from sqlite_schema where type = 'table' and name = 't_learn'"), {},
                [&tables](const SqlRow& row) { tables = row.integer(0); });
        }
        if (!outcome.ok() || tables != 1 || version > SchemaVersion || version < 0) {
            QFile::remove(temporary);
            if (outcome.fault == Fault::Damaged)
                return Refused(Fault::Damaged,
                    QStringLiteral("バックアップが検査に通りません（%1）。").arg(outcome.errorText), backupPath);
            if (version > SchemaVersion)
                return Refused(Fault::Newer, QStringLiteral("バックアップは新しい版のKeyflowのものです。"), backupPath);
            if (version < 0)
                return Refused(Fault::NotADatabase,
                    QStringLiteral("バックアップの版（%1）は、どの版のKeyflowも書かない版です。").arg(version),
                    backupPath);
            const QString why
                = outcome.errorText.isEmpty() ? QString() : QStringLiteral("（%1）").arg(outcome.errorText);
            return Refused(Fault::NotADatabase,
                QStringLiteral("このファイルは練習の記録のバックアップではありません") + why + u'。', backupPath);
        }
        return {};
    }

} // namespace

QString NewestGoodBackup(const QString& backupFolder)
{
    if (KindOf(backupFolder) != EntryKind::OwnFolder)
        return QString();
    for (const QString& copy : DailyBackup::CopiesNewestFirst(backupFolder)) {
        if (DailyBackup::CheckCopy(copy).ok())
            return copy;
    }
    return QString();
}

QString Restored::report() const
{
    QString text = QStringLiteral("記録をバックアップから戻しました。") + CrLf + CrLf + IndentedPath(backup);
    if (!setAside.isEmpty()) {
        text += CrLf + CrLf + QStringLiteral("それまでの記録のファイルは、次の名前で残してあります。") + CrLf + CrLf
            + IndentedPath(setAside);
        if (!journalsSetAside.isEmpty())
            text += CrLf + QStringLiteral("（書きかけだった変更の記録もいっしょに移して、その変更を取り消しました）");
        if (!addBack.ok()) {
            text += CrLf + CrLf
                + QStringLiteral(
                    "バックアップのあとの記録は、そのファイルから戻せませんでした。そのファイルに残っています。")
                + CrLf + addBack.errorText;
        } else {
            text += CrLf + CrLf
                + QStringLiteral("バックアップのあとの記録 %1 件を、そのファイルから戻しました。").arg(runsAddedBack);
        }
        if (runsWaiting > 0)
            text += QStringLiteral("%1 件は保存待ちのファイルに残しました。").arg(runsWaiting);
        if (runsLeftOut > 0)
            text += QStringLiteral(
                "読めなかった記録、または練習では起こらない記録が %1 件あります。そのファイルに残っています。")
                        .arg(runsLeftOut);
    }
    if (!pendingNotice.isEmpty())
        text += CrLf + CrLf + pendingNotice;
    return text;
}

Restored RestoreRecords(const QString& dbPath, const QString& backupPath)
{
    Restored restored;
    restored.backup = QDir::cleanPath(backupPath);
    const QFileInfo db(dbPath);
    const QString temporary = db.dir().filePath(db.completeBaseName() + QStringLiteral(".restoring.") + db.suffix());

    // The learner names the copy: a link to it is followed, but it must be a file and not the records.
    if (!QFileInfo(backupPath).isFile()) {
        restored.outcome
            = Refused(Fault::Missing, QStringLiteral("バックアップのファイルが見つかりません。"), backupPath);
        return restored;
    }
    if (db.exists() && QFileInfo(backupPath).canonicalFilePath() == db.canonicalFilePath()) {
        restored.outcome
            = Refused(Fault::Other, QStringLiteral("記録のファイルそのものからは戻せません。"), backupPath);
        return restored;
    }
    const EntryKind current = KindOf(dbPath);
    if (current != EntryKind::Missing && current != EntryKind::OwnFile) {
        restored.outcome = Refused(Fault::Other,
            QStringLiteral("記録のファイルがこのユーザーの普通のファイルではないので、置き換えません。"), dbPath);
        return restored;
    }
    for (const QString& companion : Companions) {
        const EntryKind kind = KindOf(dbPath + companion);
        if (kind != EntryKind::Missing && kind != EntryKind::OwnFile) {
            restored.outcome = Refused(Fault::Other,
                QStringLiteral("記録のファイルのそばの %1 がこのユーザーの普通のファイルではないので、置き換えません。")
                    .arg(db.fileName() + companion),
                dbPath);
            return restored;
        }
    }

    Outcome outcome = ReadyCopy(backupPath, temporary);
    if (!outcome.ok()) {
        restored.outcome = outcome;
        return restored;
    }

    // From here on nothing may be writing the file in place; this program's own connection goes first,
    // and is opened again on the file in place when the restore goes no further.
    const bool wasOpen = RecordsAreOpen();
    CloseRecords();
    // The refusal says so when the records it leaves as they were cannot be opened again.
    const auto reopen = [&] {
        if (!wasOpen || KindOf(dbPath) != EntryKind::OwnFile)
            return;
        const Outcome reopened = OpenRecords(dbPath);
        if (!reopened.ok())
            restored.outcome.errorText
                += CrLf + CrLf + QStringLiteral("記録のファイルを開き直せませんでした。") + CrLf + reopened.errorText;
    };
    bool inUse = false;
    if (current == EntryKind::OwnFile && SQLite3FileInUse(dbPath, inUse).ok() && inUse) {
        QFile::remove(temporary);
        restored.outcome = Refused(Fault::Locked,
            QStringLiteral("ほかのプログラムが記録のファイルを使っています。そのプログラムを終えてから、もう一度"
                           "戻してください。"),
            dbPath);
        reopen();
        return restored;
    }

    // The file and its journal go aside together: a journal left beside the copy would be played into it.
    QStringList moved;
    // Puts back what was moved, and refuses with the reason: the records stay as they were. What
    // cannot be put back stays set aside, and the file is not opened without its journal.
    const auto undo = [&](const QString& why) {
        QStringList stranded;
        for (const QString& companion : moved) {
            if (!MoveWithoutReplacing(restored.setAside + companion, dbPath + companion).ok())
                stranded << IndentedPath(restored.setAside + companion);
        }
        QFile::remove(temporary);
        if (!stranded.isEmpty()) {
            restored.outcome = Refused(outcome.fault,
                why + CrLf + outcome.errorText + CrLf + CrLf
                    + QStringLiteral("記録のファイルを元の名前に戻せませんでした。次の名前で残っています。") + CrLf
                    + stranded.join(CrLf),
                dbPath, true);
            return restored;
        }
        restored.outcome = Refused(outcome.fault, why + CrLf + outcome.errorText, dbPath);
        restored.setAside.clear();
        restored.journalsSetAside.clear();
        reopen();
        return restored;
    };
    if (current == EntryKind::OwnFile) {
        restored.setAside = AsideName(dbPath);
        outcome = restored.setAside.isEmpty()
            ? Outcome::failure(Fault::Other, QStringLiteral("別の名前にする空きがありません。"))
            : MoveWithoutReplacing(dbPath, restored.setAside);
        if (outcome.ok()) {
            moved << QString();
            for (const QString& companion : Companions) {
                if (KindOf(dbPath + companion) == EntryKind::Missing)
                    continue;
                outcome = MoveWithoutReplacing(dbPath + companion, restored.setAside + companion);
                if (!outcome.ok())
                    break;
                moved << companion;
                restored.journalsSetAside << restored.setAside + companion;
            }
        }
        if (!outcome.ok())
            return undo(QStringLiteral("いまの記録のファイルを別の名前にできません。"));
    }
    outcome = MoveWithoutReplacing(temporary, dbPath);
    if (!outcome.ok())
        return undo(QStringLiteral("バックアップを記録のファイルの名前にできません。"));
    // The rename is made; a folder whose entries cannot be synced keeps it unless the machine loses
    // its power before the system writes them.
    std::ignore = SyncToDisk(db.path());

    outcome = OpenRecords(dbPath);
    if (!outcome.ok()) {
        restored.outcome = Outcome::failure(outcome.fault,
            QStringLiteral("バックアップを記録のファイルの場所に戻しましたが、開けません。") + CrLf + CrLf
                + outcome.errorText);
        return restored;
    }
    if (!restored.setAside.isEmpty()) {
        // What was being written when a program ended is undone in the file set aside first, as
        // SQLite undoes it in any file it opens for writing: what it then holds was committed.
        if (!restored.journalsSetAside.isEmpty())
            restored.addBack = SQLite3FileRollBack(restored.setAside);
        AddedBack added;
        if (restored.addBack.ok())
            restored.addBack = AddBackRuns(restored.setAside, added);
        restored.runsAddedBack = added.stored;
        restored.runsWaiting = added.waiting;
        restored.runsLeftOut = added.leftOut;
        restored.pendingNotice = added.notice;
    }
    if (const Outcome pending = StorePendingRuns(); !pending.ok())
        restored.pendingNotice += (restored.pendingNotice.isEmpty() ? QString() : CrLf + CrLf) + pending.errorText;
    return restored;
}

} // namespace keyflow
