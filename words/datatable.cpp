// The reading of the project's data tables: the file's text, its header checked, its entries' lines split into fields.
#include "datatable.h"

#include <QFile>

namespace keyflow {

// Turns a table file into lines of fields in two steps: one function decodes the whole file into
// `text`, the other walks that text and keeps views into it. The caller's text therefore has to
// outlive the lines, as KanaLayout::parse arranges by copying what it keeps.
Outcome ReadDataTableFile(const QString& path, const QString& name, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(
            QFile::exists(path) ? Fault::ReadOnly : Fault::Missing, name + QStringLiteral("を読み込めません: ") + path);
    text = QString::fromUtf8(file.readAll());
    return {};
}

Outcome ReadDataTableLines(
    QStringView text, QStringView header, const QString& name, const QString& source, std::vector<DataTableLine>& lines)
{
    lines.clear();
    bool headerSeen = false;
    const QList<QStringView> all = text.split(u'\n');
    for (qsizetype n = 0; n < all.size(); ++n) {
        QStringView line = all[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!headerSeen) {
            if (line != header)
                return Outcome::failure(Fault::Other, name + QStringLiteral("の見出しが正しくありません: ") + source);
            headerSeen = true;
            continue;
        }
        // Splitting keeps empty fields, so a line that ends in a tab still has its last, empty
        // field; the kana layout counts on this for keys without a Shift kana.
        lines.push_back({ n + 1, line.split(u'\t') });
    }
    return {};
}

QString DataTableLineError(const QString& name, qsizetype number, const QString& source)
{
    return name + QStringLiteral("の %1 行目が正しくありません: %2").arg(number).arg(source);
}

} // namespace keyflow
