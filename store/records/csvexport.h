// The export of the whole history as CSV files.
#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

namespace keyflow {

// The stored history written out as CSV files for spreadsheet programs: UTF-8 with a byte-order
// mark, CR LF line ends, a Japanese header, every run oldest first. Each file is written whole
// under a temporary name and renamed into place, or not at all, and is never readable by others.

// keyflow-<yyyymmdd>.csv in the folder.
QString DefaultExportPath(const QDate& today, const QString& folder);

// The letters file that goes with a runs file: "<name>-keys.csv" beside it.
QString KeysExportPath(const QString& runsPath);

// The two files an export writes: the runs file, then its letters file.
QStringList ExportFiles(const QString& runsPath);

// Those of the two that something already occupies and the export would replace; a folder is not
// among them, since nothing is written over a folder.
QStringList ExistingExportFiles(const QString& runsPath);

// One field as CSV needs it: quoted when it holds a comma, a double quote, CR or LF, with its
// double quotes doubled; otherwise as it is.
QByteArray CsvField(QByteArrayView field);

QString ExportRunsSql();
QString ExportKeysSql();

// Writes every stored run into runsPath and every letter into KeysExportPath(runsPath). Either both
// files are written or neither is. A failure's text is a message for the learner: before the renames
// nothing has been changed, and it says so, or it says which file did take its place.
Outcome ExportHistoryCsv(const QString& runsPath);

} // namespace keyflow
