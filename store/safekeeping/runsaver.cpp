// Storing finished runs so that none is ever lost: the side file, the learner's retries, the next start.
#include "runsaver.h"

#include "faulttext.h"
#include "privatefiles.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "text.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <tuple>

namespace keyflow {

namespace {

    QString SidePath()
    {
        return PendingRunsPath(PracticeDbPath());
    }

    // The side file with these runs added; what it held is kept, a run already in it is not doubled.
    Outcome AddToSideFile(const PendingRuns& runs, QString& notice)
    {
        ParsedRuns waiting;
        const Outcome read = ReadPendingRuns(SidePath(), waiting);
        if (!read.ok() || waiting.refused > 0) {
            // What cannot be read is never overwritten: it goes aside, and the runs start a new file.
            // Where it cannot go aside, nothing is written in its place.
            QString aside;
            const Outcome setAside = SetPendingRunsAside(SidePath(), aside);
            if (!setAside.ok()) {
                return Outcome::failure(setAside.fault,
                    QStringLiteral(
                        "保存待ちのファイルの名前のものを読めず、別の名前にもできないので、そこには書き込みません: ")
                        + QDir::cleanPath(SidePath()) + QStringLiteral(" (")
                        + (read.ok() ? waiting.refusedWhy : read.errorText) + u')');
            }
            notice = QStringLiteral("読めない保存待ちのファイルを別の名前で残しました。") + CrLf + IndentedPath(aside);
        }
        PendingRuns all = read.ok() ? waiting.pending : PendingRuns();
        QSet<QString> ids;
        for (const PracticeRun& run : all.runs)
            ids.insert(run.id);
        for (const WordRun& run : all.wordRuns)
            ids.insert(run.id);
        for (const PracticeRun& run : runs.runs) {
            if (!ids.contains(run.id))
                all.runs.append(run);
        }
        for (const WordRun& run : runs.wordRuns) {
            if (!ids.contains(run.id))
                all.wordRuns.append(run);
        }
        return WritePendingRuns(SidePath(), all);
    }

    // The side file without these runs, once they are stored.
    void TakeFromSideFile(const PendingRuns& runs)
    {
        ParsedRuns waiting;
        if (!ReadPendingRuns(SidePath(), waiting).ok() || waiting.refused > 0)
            return;
        QSet<QString> stored;
        for (const PracticeRun& run : runs.runs)
            stored.insert(run.id);
        for (const WordRun& run : runs.wordRuns)
            stored.insert(run.id);
        PendingRuns left;
        for (const PracticeRun& run : waiting.pending.runs) {
            if (!stored.contains(run.id))
                left.runs.append(run);
        }
        for (const WordRun& run : waiting.pending.wordRuns) {
            if (!stored.contains(run.id))
                left.wordRuns.append(run);
        }
        // A side file that cannot be rewritten still holds these runs: the next start finds them stored
        // by their identities and adds nothing.
        std::ignore = WritePendingRuns(SidePath(), left);
    }

    // A failure that the next try may not meet again: another program's lock, a full disk.
    bool PassesWithTime(Fault fault)
    {
        return fault == Fault::Locked || fault == Fault::DiskFull;
    }

} // namespace

Saved StoreOrKeep(const PendingRuns& runs, const AskRetry& ask)
{
    Saved saved;
    Outcome outcome = StoreRuns(runs);
    if (outcome.ok()) {
        // The runs that waited from an earlier failure go along now that the database takes runs.
        // A link in the side file's place goes aside then too; a folder of that name is no side file.
        if (KindOf(SidePath()) == EntryKind::Link || QFileInfo(SidePath()).isFile()) {
            if (const Outcome pending = StorePendingRuns(); !pending.ok())
                saved.notice = pending.errorText;
        }
        return saved;
    }
    const Outcome kept = AddToSideFile(runs, saved.notice);
    for (;;) {
        QString text = RecordsFailureText(outcome, PracticeDbPath()) + CrLf + CrLf;
        if (kept.ok()) {
            text += QStringLiteral("この記録は保存待ちのファイルに残しました。") + CrLf + IndentedPath(SidePath())
                + CrLf + CrLf
                + QStringLiteral(
                    "「再試行」（Enter）でもう一度保存します。「終了」で終了すると、次の起動で保存します。");
        } else {
            text += kept.errorText + CrLf + CrLf
                + QStringLiteral("この記録を残せませんでした。「再試行」（Enter）でもう一度保存します。"
                                 "「終了」で終了すると、この記録は失われます。");
        }
        if (!ask(text)) {
            saved.result = kept.ok() ? SaveResult::Kept : SaveResult::Lost;
            return saved;
        }
        outcome = StoreRuns(runs);
        if (outcome.ok()) {
            if (kept.ok())
                TakeFromSideFile(runs);
            saved.result = SaveResult::StoredAfterAsking;
            return saved;
        }
    }
}

Outcome KeepForLater(const PendingRuns& runs, QString& notice)
{
    return AddToSideFile(runs, notice);
}

Outcome StorePendingRuns()
{
    const QString side = SidePath();
    if (KindOf(side) == EntryKind::Missing)
        return {};
    ParsedRuns parsed;
    const Outcome read = ReadPendingRuns(side, parsed);
    const auto setAside = [&side](const QString& why) {
        QString aside;
        if (!SetPendingRunsAside(side, aside).ok()) {
            return QStringLiteral("保存待ちの記録のファイルを読めず、別の名前にもできませんでした（%1）。").arg(why)
                + CrLf + IndentedPath(side);
        }
        return QStringLiteral("保存待ちの記録のファイルを別の名前で残しました（%1）。").arg(why) + CrLf
            + IndentedPath(aside);
    };
    if (!read.ok())
        return Outcome::failure(
            read.fault, setAside(QStringLiteral("記録のファイルとして読めません: ") + read.errorText));

    if (!parsed.pending.isEmpty()) {
        const Outcome outcome = StoreRuns(parsed.pending);
        if (!outcome.ok()) {
            if (PassesWithTime(outcome.fault)) {
                return Outcome::failure(outcome.fault,
                    QStringLiteral("保存待ちの記録 %1 件をまだ保存できません。次に記録を保存するとき、"
                                   "または次の起動で保存します。")
                            .arg(parsed.pending.size())
                        + CrLf + CrLf + RecordsFailureText(outcome, PracticeDbPath()),
                    outcome.message);
            }
            return Outcome::failure(outcome.fault,
                setAside(QStringLiteral("記録のデータベースが受け付けません")) + CrLf + CrLf
                    + RecordsFailureText(outcome, PracticeDbPath()),
                outcome.message);
        }
    }
    // Removed only after the commit; should the program end before this, the next start finds the
    // runs stored by their identities and adds nothing.
    if (parsed.refused > 0) {
        return Outcome::failure(Fault::NotADatabase,
            QStringLiteral("保存待ちの記録 %1 件を保存しました。").arg(parsed.pending.size()) + CrLf
                + setAside(QStringLiteral("練習では起こらない記録が %1 件あります: %2")
                               .arg(parsed.refused)
                               .arg(parsed.refusedWhy)));
    }
    return WritePendingRuns(side, {});
}

} // namespace keyflow
