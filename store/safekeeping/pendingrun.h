// The side file of finished runs the database has not taken yet.
#pragma once

#include "outcome.h"
#include "runs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace keyflow {

// The side file beside the database that keeps finished runs the database has not taken yet,
// letters and kana included, until they are stored. A small versioned JSON text, written whole or
// not at all, readable by the learner only.

// The side file of the database at dbPath: "kf-unstored-runs.json" in the same folder.
QString PendingRunsPath(const QString& dbPath);

QByteArray PendingRunsJson(const PendingRuns& pending);

// What reading a side file gave: the runs a drill can have finished, and how many it held that no
// drill finishes (a hand-edited or damaged entry).
struct ParsedRuns {
    PendingRuns pending;
    int refused = 0;
    QString refusedWhy; // the first refused run's reason
};
// Fails with Fault::NotADatabase, saying why, for a text that is no side file at all. A Japanese
// drill is taken when its units add up to it (its misses, and its keys: every letter of its units and
// every miss; a timed test cut short may have typed more) and pass the check of typed units.
Outcome ParsePendingRuns(const QByteArray& json, ParsedRuns& parsed);

// The judgement of a Japanese drill's units by the words core (each unit's keys against the kana
// table or the kana layout), which the store cannot reach: the program's start gives it. Ok when every
// unit was typed as the drill's input types it; a failure's text says which unit and why.
using TypedUnitsCheck = std::function<Outcome(const WordRun& run)>;
// Every reading of a side file from now on puts its Japanese drills through the check and refuses a
// drill that fails it, as any entry no drill finishes; without one the units are taken as they read.
void SetTypedUnitsCheck(TypedUnitsCheck check);

// Reads the side file; a missing file holds no runs. Fails for a name that is no regular file, a file
// that cannot be read, and a text that is no side file.
Outcome ReadPendingRuns(const QString& path, ParsedRuns& parsed);

// Replaces the side file with these runs; a side file with no runs is removed.
Outcome WritePendingRuns(const QString& path, const PendingRuns& pending);

// Moves the side file aside under a numbered name of its own ("kf-unstored-runs.kept-1.json", -2,
// ...), never over an earlier one, and puts the new path in `aside`.
Outcome SetPendingRunsAside(const QString& path, QString& aside);

} // namespace keyflow
