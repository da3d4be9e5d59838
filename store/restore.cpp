// Restoring the practice records from a daily copy, and adding back the runs typed since.
#include "restore.h"

#include "backup.h"
#include "daytext.h"
#include "drills.h"
#include "privatefiles.h"
#include "recordsfile.h"
#include "runs.h"
#include "runsaver.h"
#include "schema.h"
#include "sqlitebound.h"
#include "sqlitefiles.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTime>

#include <limits>
#include <optional>

namespace keyflow {

namespace {

    // What goes with a database file and must move with it.
    const QStringList Companions { QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") };

    // 86399 seconds, one short of a full day; ReadRun takes no run with a longer time.
    constexpr qint64 LongestDrillSeconds = 24 * 60 * 60 - 1;
    // Kept as qint64, so that a stored value is compared with the limit before it is cast to int
    // and cannot wrap into a plausible number.
    constexpr qint64 IntMax = std::numeric_limits<int>::max();

    // For messages only: cleanPath tidies the separators and dots, and the ideographic space sets
    // the path off from the text.
    QString Shown(const QString& path)
    {
        return QStringLiteral("　") + QDir::cleanPath(path);
    }

    // Unless changed is true, the message ends by saying that the records file was not altered. A
    // caller that has already moved files must therefore put them back before it reports through
    // here.
    Outcome Refused(Fault fault, const QString& why, const QString& path, bool changed = false)
    {
        return Outcome::failure(fault,
            QStringLiteral("記録を戻せませんでした。") + why + CrLf + CrLf + Shown(path)
                + (changed ? QString() : CrLf + CrLf + QStringLiteral("記録のファイルは変えていません。")));
    }

    // The first numbered name beside the file that is free for it and its companions.
    QString AsideName(const QString& dbPath)
    {
        // completeBaseName cuts at the last dot only: records.db gives records.set-aside-1.db, and
        // my.records.db gives my.records.set-aside-1.db.
        const QFileInfo db(dbPath);
        for (int n = 1; n < 10000; ++n) {
            QString aside = db.dir().filePath(
                QStringLiteral("%1.set-aside-%2.%3").arg(db.completeBaseName()).arg(n).arg(db.suffix()));
            // The companions' names must be free too: SQLite pairs a journal with a database by
            // name alone, so a stray one would be taken for the journal of the file moved here.
            bool free = KindOf(aside) == EntryKind::Missing;
            for (const QString& companion : Companions)
                free = free && KindOf(aside + companion) == EntryKind::Missing;
            if (free)
                return aside;
        }
        // With all of 1 to 9999 taken the answer is empty, which RestoreRecords turns into a
        // refusal before anything is moved.
        return QString();
    }

    QDateTime MomentOf(const QString& ymd, const QString& hns)
    {
        const QDate day = ParseYmd(ymd);
        const QTime time = QTime::fromString(hns, QStringLiteral("hh:mm:ss"));
        // Both parts are tested, because QDateTime turns a valid date with an invalid time into
        // midnight. The callers need only ask isValid of the result.
        return day.isValid() && time.isValid() ? QDateTime(day, time) : QDateTime();
    }

    // True for a whole number between low and high, both included; null is out of range.
    bool InRange(const SqlRow& row, int column, qint64 low, qint64 high)
    {
        // The text must be the plain decimal form of the integer. A value that reads as the text
        // 3.5 and the integer 3 is refused, not rounded.
        if (row.isNull(column) || row.text(column) != QString::number(row.integer(column)))
            return false;
        const qint64 value = row.integer(column);
        return value >= low && value <= high;
    }

    // One alphabet run of the file set aside, as a drill finishes it; letters that do not make the
    // whole drill are left off, the run itself is kept.
    std::optional<PracticeRun> ReadRun(const QString& file, qint64 rowId, const QString& id)
    {
        // Stays empty when the row is absent, cannot be read or fails a check, so the outcome of
        // the first query needs no test of its own.
        std::optional<PracticeRun> run;
        SQLite3FileQuery(file, QStringLiteral("select ymd, hns, target, sec from t_learn where rowid = ?1"), { rowId },
            [&](const SqlRow& row) {
                const QDateTime moment = MomentOf(row.text(0), row.text(1));
                // DrillIndex must not be negative here: the same index, cast to size_t, picks the
                // entry of Drills below.
                if (moment.isValid() && DrillIndex(row.text(2)) >= 0 && InRange(row, 3, 0, LongestDrillSeconds))
                    run = PracticeRun { id, moment, row.text(2), static_cast<qint32>(row.integer(3)), {} };
            });
        if (!run)
            return run;
        const Drill& drill = Drills[static_cast<size_t>(DrillIndex(run->target))];
        QList<LetterStroke> letters;
        bool whole = true;
        const Outcome read = SQLite3FileQuery(file,
            QStringLiteral("select pos, letter, misses, ms from t_key where run = ?1 order by pos"), { rowId },
            [&](const SqlRow& row) {
                // The number of letters read so far is the position this row must have. Positions
                // 0, 1, 3 fail at the third row, which should be 2, and a repeated position fails
                // the same way.
                const qsizetype pos = letters.size();
                // drill.first counts from 1 for A. With first = 14 and pos = 2 this is 65 + 14 - 1
                // + 2 = 80, the letter P.
                const char letter = static_cast<char>('A' + drill.first - 1 + pos);
                const bool firstLetter = pos == 0;
                // The first letter has no letter before it to be timed from: its ms must be null
                // and becomes -1 in the stroke. A null on a later letter spoils the set.
                const bool timed = firstLetter ? row.isNull(3) : InRange(row, 3, 0, IntMax);
                whole = whole && row.integer(0) == pos && row.text(1) == QString(QLatin1Char(letter))
                    && InRange(row, 2, 0, IntMax) && timed;
                // Appended even after a mismatch, so that pos goes on counting; the list is used
                // only if whole is still true at the end.
                letters.append(LetterStroke {
                    letter, static_cast<int>(row.integer(2)), firstLetter ? -1 : static_cast<int>(row.integer(3)) });
            });
        // The count catches a run whose last letters are missing, which the checks row by row
        // cannot see. On any failure run->letters stays empty.
        if (read.ok() && whole && letters.size() == drill.letters())
            run->letters = letters;
        return run;
    }

    // One romaji drill of the file set aside; its kana units are kept when they add up to the drill.
    std::optional<WordRun> ReadWordRun(const QString& file, qint64 id, const QString& uid)
    {
        std::optional<WordRun> run;
        SQLite3FileQuery(file,
            QStringLiteral("select ymd, hns, list, words, kana, keys, misses, ms from t_wordrun where id = ?1"), { id },
            [&](const SqlRow& row) {
                const QDateTime moment = MomentOf(row.text(0), row.text(1));
                // The list name has 1 to 255 characters and the drill 1 to 1000 words; kana and
                // keys are at least 1, while misses and ms may be 0. One value outside leaves run
                // empty, and the caller counts it as left out.
                if (!moment.isValid() || row.text(2).isEmpty() || row.text(2).size() > 255 || !InRange(row, 3, 1, 1000)
                    || !InRange(row, 4, 1, IntMax) || !InRange(row, 5, 1, IntMax) || !InRange(row, 6, 0, IntMax)
                    || !InRange(row, 7, 0, IntMax))
                    return;
                run = WordRun { uid, moment, row.text(2), static_cast<int>(row.integer(3)),
                    static_cast<int>(row.integer(4)), static_cast<int>(row.integer(5)),
                    static_cast<int>(row.integer(6)), static_cast<int>(row.integer(7)), {} };
            });
        if (!run)
            return run;
        QList<KanaStroke> units;
        bool whole = true;
        const Outcome read = SQLite3FileQuery(file,
            QStringLiteral("select word, pos, kana, typed, misses, ms from t_kana where run = ?1 order by word, pos"),
            { id }, [&](const SqlRow& row) {
                // First of the whole drill, not of each word: only this one unit may have a null
                // ms.
                const bool firstUnit = units.isEmpty();
                // Words count from 0, so a drill of 10 words allows 0 to 9. Unlike the letters of
                // ReadRun, positions are held to a range only and need not follow one another.
                whole = whole && InRange(row, 0, 0, run->words - 1) && InRange(row, 1, 0, 255) && !row.text(2).isEmpty()
                    && row.text(2).size() <= 4 && row.text(3).size() <= 16 && InRange(row, 4, 0, IntMax)
                    && (firstUnit ? row.isNull(5) : InRange(row, 5, 0, IntMax));
                units.append(KanaStroke { static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1)),
                    row.text(2), row.text(3), static_cast<int>(row.integer(4)),
                    firstUnit ? -1 : static_cast<int>(row.integer(5)) });
            });
        // The drill's own row says how many kana it had; units that do not reach that number
        // exactly are dropped and the drill is kept without them.
        if (read.ok() && whole && units.size() == run->kana)
            run->units = units;
        return run;
    }

    // The result of AddBackRuns, which RestoreRecords copies into its report. stored and waiting
    // are never both above zero: runs wait only when the whole batch was refused, and then all of
    // them do.
    struct AddedBack {
        int stored = 0;
        int waiting = 0;
        int leftOut = 0;
        QString notice;
    };

    // The runs of the file set aside that the restored file lacks, stored into it.
    AddedBack AddBackRuns(const QString& file)
    {
        AddedBack added;
        QSet<QString> restored;
        QString newest;
        SQLite3QueryBound(QStringLiteral("select uid from t_run"), {},
            [&restored](const SqlRow& row) { restored.insert(row.text(0)); });
        // The same expression is read from the file set aside further down, so that moments are
        // compared as text against text.
        SQLite3QueryBound(QStringLiteral("select max(ymd || ' ' || hns) from t_learn"), {},
            [&newest](const SqlRow& row) { newest = row.text(0); });

        // The identities, read from both ends, so that a damaged page in the middle hides only what
        // lies in it.
        struct Identity {
            QString uid;
            // -1 stands for null. The loop over missing takes an identity with a learn row as an
            // alphabet run and any other as a romaji drill.
            qint64 learn = -1;
            qint64 wordRun = -1;
        };
        QList<Identity> missing;
        QSet<QString> seen;
        QSet<qint64> identified;
        for (const char* order : { "asc", "desc" }) {
            // The outcome is not looked at, since a read that stops has already delivered the rows
            // before the stop. If c and d of a to f cannot be read, the first pass gives a and b,
            // the second f and e.
            SQLite3FileQuery(file,
                QStringLiteral("select uid, learn, wordrun from t_run order by uid %1").arg(QLatin1String(order)), {},
                [&](const SqlRow& row) {
                    const QString uid = row.text(0);
                    // Noted before the tests below, so for runs the copy already holds as well.
                    // Otherwise the search for rows without an identity could add such a run again
                    // under a new one.
                    if (!row.isNull(1))
                        identified.insert(row.integer(1));
                    // The second pass meets again what the first one read.
                    if (seen.contains(uid))
                        return;
                    seen.insert(uid);
                    if (!restored.contains(uid))
                        missing.append(
                            { uid, row.isNull(1) ? -1 : row.integer(1), row.isNull(2) ? -1 : row.integer(2) });
                });
        }

        PendingRuns runs;
        for (const Identity& identity : missing) {
            if (identity.learn >= 0) {
                // The run keeps the uid it had, so it can still be recognised as the same run.
                if (const auto run = ReadRun(file, identity.learn, identity.uid))
                    runs.runs.append(*run);
                else
                    ++added.leftOut;
            } else if (const auto run = ReadWordRun(file, identity.wordRun, identity.uid)) {
                runs.wordRuns.append(*run);
            } else {
                ++added.leftOut;
            }
        }
        // Rows another program wrote without an identity: those newer than every run of the copy
        // cannot be in it, and are added with an identity of their own.
        QList<qint64> unnamed;
        // Read from the highest rowid down, so that a damaged page costs the rows beyond it and
        // not the latest ones.
        SQLite3FileQuery(file, QStringLiteral("select rowid, ymd || ' ' || hns from t_learn order by rowid desc"), {},
            [&](const SqlRow& row) {
                // Strictly later: a row of the same second as the newest run in the copy may be
                // that very run and is not added.
                if (row.text(1) > newest && !identified.contains(row.integer(0)))
                    unnamed.append(row.integer(0));
            });
        for (const qint64 rowId : unnamed) {
            if (const auto run = ReadRun(file, rowId, NewRunId()))
                runs.runs.prepend(*run);
        }
        if (runs.isEmpty())
            return added;

        // All in one call first. The steps after a failure rely on a refused batch leaving nothing
        // stored, since they keep or try every run again.
        const Outcome stored = StoreRuns(runs);
        if (stored.ok()) {
            added.stored = static_cast<int>(runs.size());
            return added;
        }
        // A lock or a full disk may pass: the runs wait in the side file, as a finished run does.
        if ((stored.fault == Fault::Locked || stored.fault == Fault::DiskFull)
            && KeepForLater(runs, added.notice).ok()) {
            added.waiting = static_cast<int>(runs.size());
            return added;
        }
        // One run the database refuses does not keep the others out.
        for (const PracticeRun& run : runs.runs) {
            if (StoreRuns(PendingRuns { { run }, {} }).ok())
                ++added.stored;
            else
                ++added.leftOut;
        }
        for (const WordRun& run : runs.wordRuns) {
            if (StoreRuns(PendingRuns { {}, { run } }).ok())
                ++added.stored;
            else
                ++added.leftOut;
        }
        return added;
    }

    // The copy written beside the records, checked as a practice database this program can open.
    Outcome ReadyCopy(const QString& backupPath, const QString& temporary)
    {
        // Remains of an earlier restore. The journal goes as well, or SQLite would take it for the
        // new copy's own. Anything that is not this user's plain file is left alone.
        for (const QString& name : QStringList { temporary } + QStringList { temporary + QStringLiteral("-journal") }) {
            if (KindOf(name) == EntryKind::OwnFile)
                QFile::remove(name);
        }
        // The checks below open this copy and not the backup itself.
        Outcome outcome = CopyToPrivateFile(backupPath, temporary);
        if (!outcome.ok())
            return Refused(outcome.fault,
                QStringLiteral("バックアップを記録のフォルダに写せません。") + CrLf + outcome.errorText, backupPath);
        outcome = SQLite3FileIntegrity(temporary);
        // Stays 0 when the integrity check fails, so that a damaged copy is not reported as one of
        // a newer version.
        int version = 0;
        if (outcome.ok())
            outcome = SQLite3FileUserVersion(temporary, version);
        qint64 tables = 0;
        if (outcome.ok()) {
            outcome = SQLite3FileQuery(temporary,
                QStringLiteral("select count(*) from sqlite_schema where type = 'table' and name = 't_learn'"), {},
                [&tables](const SqlRow& row) { tables = row.integer(0); });
        }
        // Versions from 0 up to SchemaVersion are accepted. The checks run in order and stop at
        // the first failure, so outcome holds the first thing that went wrong.
        if (!outcome.ok() || tables != 1 || version > SchemaVersion || version < 0) {
            QFile::remove(temporary);
            if (outcome.fault == Fault::Damaged)
                return Refused(Fault::Damaged,
                    QStringLiteral("バックアップが検査に通りません（%1）。").arg(outcome.errorText), backupPath);
            if (version > SchemaVersion || version < 0)
                return Refused(Fault::Newer, QStringLiteral("バックアップは新しい版のKeyflowのものです。"), backupPath);
            // errorText is empty when every query worked but t_learn is not there; the brackets
            // are then left out.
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
    // The first copy that passes ends the search, so older ones are checked only when the newer
    // ones fail.
    for (const QString& copy : DailyBackup::CopiesNewestFirst(backupFolder)) {
        if (DailyBackup::CheckCopy(copy).ok())
            return copy;
    }
    return QString();
}

// Built from the fields alone, without a look at outcome, so it is meant for a restore that
// succeeded.
QString Restored::report() const
{
    QString text = QStringLiteral("記録をバックアップから戻しました。") + CrLf + CrLf + Shown(backup);
    if (!setAside.isEmpty()) {
        text += CrLf + CrLf + QStringLiteral("それまでの記録のファイルは、次の名前で残してあります。") + CrLf + CrLf
            + Shown(setAside);
        if (!journalsSetAside.isEmpty())
            text += CrLf + QStringLiteral("（書きかけだった変更の記録もいっしょに移して、その変更を取り消しました）");
        text += CrLf + CrLf
            + QStringLiteral("バックアップのあとの記録 %1 件を、そのファイルから戻しました。").arg(runsAddedBack);
        if (runsWaiting > 0)
            text += QStringLiteral("%1 件は保存待ちのファイルに残しました。").arg(runsWaiting);
        if (runsLeftOut > 0)
            text += QStringLiteral(
                "読めなかった記録、または練習では起こらない記録が %1 件あります。そのファイルに残っています。")
                        .arg(runsLeftOut);
    }
    // Outside the block above, because a notice about waiting runs can come without any file
    // having been set aside.
    if (!pendingNotice.isEmpty())
        text += CrLf + CrLf + pendingNotice;
    return text;
}

// Prepares and checks the copy first, then closes the records, moves the old file aside, moves the
// copy in and opens it, and last adds back later runs. Until the copy has its final name, each
// failure undoes the moves and removes the temporary file; after that the copy stays in place.
Restored RestoreRecords(const QString& dbPath, const QString& backupPath)
{
    Restored restored;
    restored.backup = QDir::cleanPath(backupPath);
    const QFileInfo db(dbPath);
    // In the folder of the records, so that putting it in place is a rename within one file
    // system. For records.db the name is records.restoring.db.
    const QString temporary = db.dir().filePath(db.completeBaseName() + QStringLiteral(".restoring.") + db.suffix());

    // The learner names the copy: a link to it is followed, but it must be a file and not the records.
    if (!QFileInfo(backupPath).isFile()) {
        restored.outcome
            = Refused(Fault::Missing, QStringLiteral("バックアップのファイルが見つかりません。"), backupPath);
        return restored;
    }
    // canonicalFilePath follows links, so a link that leads to the records is caught too.
    if (db.exists() && QFileInfo(backupPath).canonicalFilePath() == db.canonicalFilePath()) {
        restored.outcome
            = Refused(Fault::Other, QStringLiteral("記録のファイルそのものからは戻せません。"), backupPath);
        return restored;
    }
    // A missing records file is accepted: nothing is then set aside, and there are no runs to add
    // back.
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
    // Called after moveBack, because the file must be at dbPath again to be opened. A failure to
    // open is not reported, as the refusal itself is already on its way.
    const auto reopen = [&] {
        if (wasOpen && KindOf(dbPath) == EntryKind::OwnFile)
            OpenRecords(dbPath);
    };
    bool inUse = false;
    // Only a clear answer that the file is in use stops the restore; a check that fails does not.
    if (current == EntryKind::OwnFile && SQLite3FileInUse(dbPath, inUse).ok() && inUse) {
        QFile::remove(temporary);
        reopen();
        restored.outcome = Refused(Fault::Locked,
            QStringLiteral("ほかのプログラムが記録のファイルを使っています。そのプログラムを終えてから、もう一度"
                           "戻してください。"),
            dbPath);
        return restored;
    }

    // The file and its journal go aside together: a journal left beside the copy would be played into it.
    QStringList moved;
    // moved holds the suffixes of what has been moved, the empty one for the database itself. It
    // needs restored.setAside, so that field is cleared only after this has run.
    const auto moveBack = [&] {
        for (const QString& companion : moved)
            MoveWithoutReplacing(restored.setAside + companion, dbPath + companion);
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
                // The suffix follows the new name, records.db-journal becoming
                // records.set-aside-1.db-journal, so SQLite still finds the journal with its
                // database.
                outcome = MoveWithoutReplacing(dbPath + companion, restored.setAside + companion);
                if (!outcome.ok())
                    break;
                // Listed only once the move has worked, so moveBack touches nothing that stayed
                // where it was.
                moved << companion;
                restored.journalsSetAside << restored.setAside + companion;
            }
        }
        if (!outcome.ok()) {
            moveBack();
            QFile::remove(temporary);
            reopen();
            restored.outcome = Refused(outcome.fault,
                QStringLiteral("いまの記録のファイルを別の名前にできません。") + CrLf + outcome.errorText, dbPath);
            // The names are free again after the undoing, and the caller must not be pointed to
            // them.
            restored.setAside.clear();
            restored.journalsSetAside.clear();
            return restored;
        }
    }
    outcome = MoveWithoutReplacing(temporary, dbPath);
    if (!outcome.ok()) {
        moveBack();
        QFile::remove(temporary);
        reopen();
        restored.outcome = Refused(outcome.fault,
            QStringLiteral("バックアップを記録のファイルの名前にできません。") + CrLf + outcome.errorText, dbPath);
        restored.setAside.clear();
        restored.journalsSetAside.clear();
        return restored;
    }
    // The folder is synced, not the file: the renames are changes to the folder's entries.
    SyncToDisk(db.path());

    outcome = OpenRecords(dbPath);
    if (!outcome.ok()) {
        // Not through Refused, whose closing line would be untrue now that the file has been
        // replaced. setAside stays filled, so the old file can still be found.
        restored.outcome = Outcome::failure(outcome.fault,
            QStringLiteral("バックアップを記録のファイルの場所に戻しましたが、開けません。") + CrLf + CrLf
                + outcome.errorText);
        return restored;
    }
    if (!restored.setAside.isEmpty()) {
        // What was being written when a program ended is undone in the file set aside first, as
        // SQLite undoes it in any file it opens for writing: what it then holds was committed.
        if (!restored.journalsSetAside.isEmpty())
            SQLite3FileRollBack(restored.setAside);
        // Needs the restored file to be open, since what it already holds is asked through the
        // program's own connection.
        const AddedBack added = AddBackRuns(restored.setAside);
        restored.runsAddedBack = added.stored;
        restored.runsWaiting = added.waiting;
        restored.runsLeftOut = added.leftOut;
        restored.pendingNotice = added.notice;
    }
    // Runs after the adding back, so runs that were just put in the side file get another try
    // together with those that waited before. It is done even when no file was set aside.
    const QString pending = StorePendingRuns();
    if (!pending.isEmpty())
        restored.pendingNotice += (restored.pendingNotice.isEmpty() ? QString() : CrLf + CrLf) + pending;
    return restored;
}

} // namespace keyflow
