#pragma once

#include "practicerun.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace keyflow {

// The side file beside the database that keeps finished runs the database could not take, letters
// included, until a later start stores them. A small versioned JSON text, written whole or not at
// all, readable by the learner only.

// The side file of the database at dbPath: "kf-unstored-runs.json" in the same folder.
QString PendingRunsPath(const QString& dbPath);

QByteArray PendingRunsJson(const QList<PracticeRun>& runs);
// False, with the reason, for a text that is not a side file of this version or holds a run the
// program could not have finished (an unknown drill, a letter outside A to Z, ...).
bool ParsePendingRuns(const QByteArray& json, QList<PracticeRun>& runs, QString& error);

// Replaces the side file with these runs. The empty text on success, otherwise why not.
QString WritePendingRuns(const QString& path, const QList<PracticeRun>& runs);

} // namespace keyflow
