// Where a learner's text is typed from, and the stretches of its lines a drill or a test takes.
#pragma once

#include "wordlist.h"

#include <QList>
#include <QString>

#include <functional>

namespace keyflow {

class KanaLayout;
class KanaTable;

// A text is typed a stretch at a time, from where the learner left off: the line after the last
// one typed, with its surface, so that the place is found again after lines were added or taken
// out before it.
struct TextPlace {
    int line = 0;
    QString surface;
    bool operator==(const TextPlace&) const = default;
};

// The name t_setting keeps a text's place by, for the text's file name.
QString TextPlaceSetting(const QString& textFileName);
// The place as the setting keeps it, "<line><TAB><surface>", and back; a value that is no place
// gives the text's start.
QString FormatTextPlace(const TextPlace& place);
TextPlace ParseTextPlace(QStringView value);

// The line to go on from among the text's lines as they now are: the saved line where it still
// holds the saved surface, else the line with that surface nearest to it, else the saved line where
// the text still reaches it, else the first.
int ResumeLine(const QList<Word>& lines, const TextPlace& place);

// The place after the line at `index`: the next line, or the text's start after the last.
TextPlace PlaceAfter(const QList<Word>& lines, int index);

// Whether a line can be typed: every word of it read, every character one the table spells (in
// romaji input) or one the layout has a key for (in kana input, where a digit or a latin letter has
// none).
bool IsTypableLine(const Word& line, const KanaTable& table);
bool IsTypableLine(const Word& line, const KanaLayout& layout);
// Which lines the input can type.
using LineTest = std::function<bool(const Word&)>;

// Lines of a text in the order they are typed, with their places in the text.
struct TextStretch {
    QList<Word> lines;
    QList<int> indices;
};

// Up to `count` lines that can be typed, from `from` on, not past the text's end: a drill's.
TextStretch StretchFrom(const QList<Word>& lines, int from, int count, const LineTest& typable);
// `count` lines that can be typed from `from` on, going round to the start after the end: a timed
// test's. Empty only where no line can be typed.
TextStretch RoundFrom(const QList<Word>& lines, int from, int count, const LineTest& typable);

} // namespace keyflow
