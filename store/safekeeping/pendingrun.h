#pragma once

#include "outcome.h"
#include "runs.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace keyflow {

// The side file beside the database that keeps finished runs the database has not taken yet,
// letters and kana included, until they are stored. A small versioned JSON text, written whole or
// not at all, readable by the learner only.

// The side file of the database at dbPath: "kf-unstored-runs.json" in the same folder.
QString PendingRunsPath(const QString& dbPath);

QByteArray PendingRunsJson(const PendingRuns& pending);

// What reading a side file gave: the runs a drill can have finished, how many it held that no drill
// finishes (a hand-edited or damaged entry), and for a text that is no side file at all why not.
struct ParsedRuns {
    PendingRuns pending;
    int refused = 0;
    QString error; // empty when the text is a side file
    QString refusedWhy; // the first refused run's reason
};
ParsedRuns ParsePendingRuns(const QByteArray& json);

// Reads the side file; a missing file holds no runs.
ParsedRuns ReadPendingRuns(const QString& path);

// Replaces the side file with these runs; a side file with no runs is removed.
Outcome WritePendingRuns(const QString& path, const PendingRuns& pending);

// Moves the side file aside under a numbered name of its own ("kf-unstored-runs.kept-1.json", -2,
// ...), never over an earlier one; the new path, or empty with the reason in `error`.
QString SetPendingRunsAside(const QString& path, QString& error);

} // namespace keyflow
