// The reading of the project's data tables (a header line, then lines of tab-separated fields), and a
// table loaded once for the run.
#pragma once

#include "outcome.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace keyflow {

// A data table is UTF-8 text: its header line, then a line of tab-separated fields for each entry;
// empty lines and lines that start with # are comments. `name` names the table in its messages
// ("かな表"), `source` the file or text it was read from.

// The text of the table's file; a file that is missing or cannot be read fails with a message that
// names the table and the file.
Outcome ReadDataTableFile(const QString& path, const QString& name, QString& text);

// One entry's line of a table.
struct DataTableLine {
    qsizetype number = 0; // counted from 1 over the whole text, comments included
    QList<QStringView> fields; // views into the table's text
};

// The entries' lines of `text`, in their order, a line's CR LF end read as LF; where the first line that
// is no comment is not `header`, the table fails with a message saying so. The fields are not checked.
Outcome ReadDataTableLines(QStringView text, QStringView header, const QString& name, const QString& source,
    std::vector<DataTableLine>& lines);

// The message of a line that does not hold what the table needs.
QString DataTableLineError(const QString& name, qsizetype number, const QString& source);

// The table in `shared`, loaded (Table::load) from `path` the first time it is asked for and kept for
// the rest of the run. A failure says why it cannot be read and leaves `table` null and `shared`
// empty, to be tried again at the next call.
template <class Table> Outcome LoadedOnce(std::unique_ptr<Table>& shared, const QString& path, const Table*& table)
{
    table = nullptr;
    if (!shared) {
        auto loaded = std::make_unique<Table>();
        Outcome read = loaded->load(path);
        if (!read.ok())
            return read;
        shared = std::move(loaded);
    }
    table = shared.get();
    return {};
}

} // namespace keyflow
