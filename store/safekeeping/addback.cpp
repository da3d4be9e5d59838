// Adding back the runs a file set aside holds and the restored records lack: each read whole and
// checked field by field, stored through the program's own path, so that its letters and the day
// summaries come with it.
#include "addback.h"

#include "daytext.h"
#include "drills.h"
#include "runs.h"
#include "runsaver.h"
#include "sqlitebound.h"
#include "sqlitefiles.h"
#include "text.h"

#include <QSet>
#include <QTime>

#include <limits>
#include <optional>
#include <tuple>

namespace keyflow {

namespace {

    // The largest value that the history's integer columns hold.
    constexpr qint64 ColumnMax = std::numeric_limits<int>::max();

    QDateTime MomentOf(const QString& ymd, const QString& hns)
    {
        const QDate day = ParseYmd(ymd);
        const QTime time = QTime::fromString(hns, QStringLiteral("hh:mm:ss"));
        return day.isValid() && time.isValid() ? QDateTime(day, time) : QDateTime();
    }

    bool InRange(const SqlRow& row, int column, qint64 low, qint64 high)
    {
        if (row.isNull(column) || row.text(column) != QString::number(row.integer(column)))
            return false;
        const qint64 value = row.integer(column);
        return value >= low && value <= high;
    }

    // One alphabet run of the file set aside, as a drill finishes it; letters that do not make the
    // whole drill are left off, the run itself is kept.
    std::optional<PracticeRun> ReadRun(const QString& file, qint64 rowId, const QString& id)
    {
        std::optional<PracticeRun> run;
        // A row that cannot be read gives no run, and the caller counts it as left out.
        std::ignore
            = SQLite3FileQuery(file, QStringLiteral("select ymd, hns, target, sec from t_learn where rowid = ?1"),
                { rowId }, [&](const SqlRow& row) {
                    const QDateTime moment = MomentOf(row.text(0), row.text(1));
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
                const qsizetype pos = letters.size();
                const char letter = static_cast<char>('A' + drill.first - 1 + pos);
                const bool firstLetter = pos == 0;
                const bool timed = firstLetter ? row.isNull(3) : InRange(row, 3, 0, ColumnMax);
                whole = whole && row.integer(0) == pos && row.text(1) == QString(QLatin1Char(letter))
                    && InRange(row, 2, 0, ColumnMax) && timed;
                letters.append(LetterStroke {
                    letter, static_cast<int>(row.integer(2)), firstLetter ? -1 : static_cast<int>(row.integer(3)) });
            });
        if (read.ok() && whole && letters.size() == drill.letters())
            run->letters = letters;
        return run;
    }

    // One romaji drill of the file set aside; its kana units are kept when they add up to the drill.
    std::optional<WordRun> ReadWordRun(const QString& file, qint64 id, const QString& uid)
    {
        std::optional<WordRun> run;
        const auto take = [&](const SqlRow& row) {
            const QDateTime moment = MomentOf(row.text(0), row.text(1));
            if (!moment.isValid() || row.text(2).isEmpty() || row.text(2).size() > 255
                || !InRange(row, 3, 1, MaxDrillEntries) || !InRange(row, 4, 1, ColumnMax)
                || !InRange(row, 5, 1, ColumnMax) || !InRange(row, 6, 0, ColumnMax) || !InRange(row, 7, 0, ColumnMax))
                return;
            WordRun found { uid, moment, row.text(2), static_cast<int>(row.integer(3)),
                static_cast<int>(row.integer(4)), static_cast<int>(row.integer(5)), static_cast<int>(row.integer(6)),
                static_cast<int>(row.integer(7)), {} };
            // A file of a version before the kinds and inputs were kept has ten entries typed in romaji.
            if (row.columns() > 8) {
                const std::optional<DrillKind> kind = DrillKindNamed(row.text(8));
                const std::optional<KanaInput> input = KanaInputNamed(row.text(11));
                if (!kind || !input)
                    return;
                found.kind = *kind;
                found.input = *input;
                if (found.kind == DrillKind::Test && !InRange(row, 9, 1, 86400))
                    return;
                if (found.kind == DrillKind::Text && !InRange(row, 10, 0, ColumnMax))
                    return;
                found.testSeconds = found.kind == DrillKind::Test ? static_cast<int>(row.integer(9)) : 0;
                found.textStart = found.kind == DrillKind::Text ? static_cast<int>(row.integer(10)) : -1;
            }
            run = found;
        };
        const Outcome current = SQLite3FileQuery(file,
            QStringLiteral("select ymd, hns, list, words, kana, keys, misses, ms, kind, test_sec, text_start, input\n"
                           "from t_wordrun where id = ?1"),
            { id }, take);
        // A row that cannot be read in either shape gives no run, and the caller counts it as left out.
        if (!current.ok())
            std::ignore = SQLite3FileQuery(file,
                QStringLiteral("select ymd, hns, list, words, kana, keys, misses, ms from t_wordrun where id = ?1"),
                { id }, take);
        if (!run)
            return run;
        QList<KanaStroke> units;
        bool whole = true;
        const Outcome read = SQLite3FileQuery(file,
            QStringLiteral("select word, pos, kana, typed, misses, ms from t_kana where run = ?1 order by word, pos"),
            { id }, [&](const SqlRow& row) {
                const bool firstUnit = units.isEmpty();
                whole = whole && InRange(row, 0, 0, run->words - 1) && InRange(row, 1, 0, 255) && !row.text(2).isEmpty()
                    && row.text(2).size() <= 4 && row.text(3).size() <= 16 && InRange(row, 4, 0, ColumnMax)
                    && (firstUnit ? row.isNull(5) : InRange(row, 5, 0, ColumnMax));
                units.append(KanaStroke { static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1)),
                    row.text(2), row.text(3), static_cast<int>(row.integer(4)),
                    firstUnit ? -1 : static_cast<int>(row.integer(5)) });
            });
        if (read.ok() && whole && units.size() == run->kana)
            run->units = units;
        return run;
    }

} // namespace

// The runs of the file set aside that the restored file lacks, stored into it.
Outcome AddBackRuns(const QString& file, AddedBack& added)
{
    added = {};
    // What the restored records hold decides what is added: without it, a run they hold would be
    // added a second time, so nothing is.
    QSet<QString> restored;
    QString newest;
    Outcome outcome = SQLite3QueryBound(
        QStringLiteral("select uid from t_run"), {}, [&restored](const SqlRow& row) { restored.insert(row.text(0)); });
    if (outcome.ok()) {
        outcome = SQLite3QueryBound(QStringLiteral("select max(ymd || ' ' || hns) from t_learn"), {},
            [&newest](const SqlRow& row) { newest = row.text(0); });
    }
    if (!outcome.ok())
        return outcome;

    // The identities, read from both ends, so that a damaged page in the middle hides only what
    // lies in it.
    struct Identity {
        QString uid;
        qint64 learn = -1;
        qint64 wordRun = -1;
    };
    QList<Identity> missing;
    QSet<QString> seen;
    QSet<qint64> identified;
    for (const char* order : { "asc", "desc" }) {
        // A damaged page ends a read: what lies beyond it is read from the other end.
        std::ignore = SQLite3FileQuery(file,
            QStringLiteral("select uid, learn, wordrun from t_run order by uid %1").arg(QLatin1String(order)), {},
            [&](const SqlRow& row) {
                const QString uid = row.text(0);
                if (!row.isNull(1))
                    identified.insert(row.integer(1));
                if (seen.contains(uid))
                    return;
                seen.insert(uid);
                if (!restored.contains(uid))
                    missing.append({ uid, row.isNull(1) ? -1 : row.integer(1), row.isNull(2) ? -1 : row.integer(2) });
            });
    }

    PendingRuns runs;
    for (const Identity& identity : missing) {
        if (identity.learn >= 0) {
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
    // Rows past a damaged page stay in the file set aside.
    std::ignore = SQLite3FileQuery(file,
        QStringLiteral("select rowid, ymd || ' ' || hns from t_learn order by rowid desc"), {}, [&](const SqlRow& row) {
            if (row.text(1) > newest && !identified.contains(row.integer(0)))
                unnamed.append(row.integer(0));
        });
    for (const qint64 rowId : unnamed) {
        if (const auto run = ReadRun(file, rowId, NewRunId()))
            runs.runs.prepend(*run);
    }
    if (runs.isEmpty())
        return {};

    const Outcome stored = StoreRuns(runs);
    if (stored.ok()) {
        added.stored = static_cast<int>(runs.size());
        return {};
    }
    // A lock or a full disk may pass: the runs wait in the side file, as a finished run does.
    if ((stored.fault == Fault::Locked || stored.fault == Fault::DiskFull) && KeepForLater(runs, added.notice).ok()) {
        added.waiting = static_cast<int>(runs.size());
        return {};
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
    return {};
}

} // namespace keyflow
