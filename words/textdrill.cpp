// A text's place between drills, and the stretches of its lines that drills and tests type.
#include "textdrill.h"

#include "kanalayout.h"
#include "kanatable.h"
#include "textchars.h"

#include <cstdlib>

namespace keyflow {

QString TextPlaceSetting(const QString& textFileName)
{
    return QStringLiteral("romaji.text.") + textFileName;
}

// The line number comes first because it cannot hold a tab: the first tab then always ends it,
// whatever the surface contains.
QString FormatTextPlace(const TextPlace& place)
{
    return QString::number(place.line) + u'\t' + place.surface;
}

TextPlace ParseTextPlace(QStringView value)
{
    const qsizetype tab = value.indexOf(u'\t');
    bool ok = false;
    const int line = (tab < 0 ? value : value.left(tab)).toInt(&ok);
    if (!ok || line < 0)
        return {};
    return TextPlace { line, tab < 0 ? QString() : value.mid(tab + 1).toString() };
}

int ResumeLine(const QList<Word>& lines, const TextPlace& place)
{
    const auto count = int(lines.size());
    if (!place.surface.isEmpty()) {
        if (place.line < count && lines[place.line].surface == place.surface)
            return place.line;
        int nearest = -1;
        for (int i = 0; i < count; ++i) {
            if (lines[i].surface == place.surface
                && (nearest < 0 || std::abs(i - place.line) < std::abs(nearest - place.line)))
                nearest = i;
        }
        if (nearest >= 0)
            return nearest;
    }
    // The stored line's text is gone or was never kept, so the number alone decides, or the start
    // if the text is now too short.
    return place.line < count ? place.line : 0;
}

TextPlace PlaceAfter(const QList<Word>& lines, int index)
{
    // After the last line the text begins again at 0; with no lines at all, the check below gives
    // the default place.
    const int next = index + 1 < lines.size() ? index + 1 : 0;
    return next < lines.size() ? TextPlace { next, lines[next].surface } : TextPlace {};
}

bool IsTypableLine(const Word& line, const KanaTable& table)
{
    return IsTypedReading(line.reading) && table.canSpell(line.reading);
}

bool IsTypableLine(const Word& line, const KanaLayout& layout)
{
    return IsTypedReading(line.reading) && layout.canType(line.reading);
}

// Stops at the end of the text, so it may give fewer lines than asked. As untypable lines are
// passed over, `indices` records where each line stands in the text.
TextStretch StretchFrom(const QList<Word>& lines, int from, int count, const LineTest& typable)
{
    TextStretch stretch;
    for (int i = std::max(from, 0); i < lines.size() && stretch.lines.size() < count; ++i) {
        if (typable(lines[i])) {
            stretch.lines.append(lines[i]);
            stretch.indices.append(i);
        }
    }
    return stretch;
}

TextStretch RoundFrom(const QList<Word>& lines, int from, int count, const LineTest& typable)
{
    TextStretch stretch;
    const auto size = int(lines.size());
    if (size == 0)
        return stretch;
    int i = from >= 0 && from < size ? from : 0;
    // One pass round the text finds every line that can be typed, or shows there is none.
    for (int seen = 0; stretch.lines.size() < count; i = (i + 1) % size) {
        if (typable(lines[i])) {
            stretch.lines.append(lines[i]);
            stretch.indices.append(i);
            // Counts untypable lines in a row, not in total; without the reset, a long round would
            // end early once its skipped lines added up to the text's size.
            seen = 0;
        } else if (++seen >= size) {
            break;
        }
    }
    return stretch;
}

} // namespace keyflow
