// Writes the romaji practice's shipped lists from EDICT (the levels of common words, the common
// expressions, the proverbs and the four-character compounds), with the licence statement they are
// shipped under.
//   kf_wordlists <edict file, EUC-JP> <kana table> <folder>
#include "edict.h"
#include "kanatable.h"
#include "listlevels.h"
#include "listtexts.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <utility>

using namespace keyflow;

namespace {

// Caps the level lists only. BuildTextLists takes no cap, while the minimum below applies to the
// levels and the texts alike.
constexpr int MaxWords = 600;
// Fewer would mean the dictionary or the table is not the one the lists were designed on.
constexpr int MinWords = 300;

// The %1 is filled in main with a sentence on the edition, or with nothing. The file names are
// spelled out here, so a change in ListFileName or TextFileName has to be repeated in this text.
const char* const Licence = R"(The word lists in this folder (1-home-top.tsv, 2-all-rows.tsv, 3-small-kana.tsv,
4-long.tsv, 5-phrases.tsv, 6-proverbs.tsv and 7-yoji.tsv) are extracts of EDICT, the
Japanese-English Electronic Dictionary File: the words it marks as in common use, the common
expressions, the proverbs and the four-character compounds, each with its reading; the English
glosses are left out.%1

EDICT is the property of the Electronic Dictionary Research and Development Group (EDRDG) at
Monash University and is used in conformance with the Group's licence. Copyright over the file is
held by James William Breen and the Electronic Dictionary Research and Development Group.

The EDRDG makes the dictionary files available under a Creative Commons Attribution-ShareAlike
Licence (V3.0); these lists, being data derived from EDICT, are shared under the same licence.
  Licence deed:  http://creativecommons.org/licenses/by-sa/3.0/
  Licence code:  http://creativecommons.org/licenses/by-sa/3.0/legalcode
  EDICT:         http://www.csse.monash.edu.au/~jwb/edict.html
  EDRDG:         http://www.csse.monash.edu.au/~jwb/edrdg/index.html

The files are made available without any warranty whatsoever as to their accuracy or suitability
for a particular application.
)";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file that replaces the target only at commit. After a failed
    // open or a short write the function returns without committing, and a file already at the
    // path keeps its contents.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "kf_wordlists: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The edition, from EDICT's first line ("…/Created: 2021-02-03/"); empty when it names none.
QString editionOf(const QString& firstLine)
{
    const qsizetype at = firstLine.indexOf(QStringLiteral("/Created: "));
    if (at < 0)
        return {};
    // 10 is the length of "/Created: ", so this is where the date starts.
    const qsizetype from = at + 10;
    // With the mark at 0, the date of "/Created: 2021-02-03/" starts at 10 and the next slash is
    // at 20, which gives a length of 10.
    return firstLine.mid(from, firstLine.indexOf(u'/', from) - from);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kf_wordlists <edict> <kana table> <folder>\n");
        return 2;
    }
    // The table is loaded before the dictionary is read because both list builders use it to tell
    // which readings can be spelled.
    KanaTable table;
    if (const Outcome loaded = table.load(QString::fromLocal8Bit(argv[2])); !loaded.ok()) {
        std::fprintf(stderr, "kf_wordlists: %s\n", qPrintable(loaded.errorText));
        return 1;
    }
    QFile edict(QString::fromLocal8Bit(argv[1]));
    if (!edict.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kf_wordlists: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = edict.readAll();

    EucJpDecoder decoder;
    QList<EdictEntry> entries;
    QString edition;
    int undecodable = 0;
    bool first = true;
    // Each pass takes one line without its newline. For "ab\ncd" the ends are 2 and 5 and the next
    // starts 3 and 6; 6 is past the size and ends the loop, so a last line without a newline is
    // still read.
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        // A view into `bytes`, not a copy: `bytes` must stay alive and unchanged throughout the
        // loop.
        const QByteArrayView line(bytes.constData() + from, end - from);
        from = end + 1;
        if (first) {
            first = false;
            // A first line that cannot be decoded gives an empty edition, not an error. The line
            // then passes through the same filter as the others.
            edition = editionOf(decoder.decode(line).value_or(QString()));
        }
        // The marks are ASCII, and EUC-JP's multi-byte characters have only high bytes.
        if (!line.contains("/(P)/") && !line.contains("(proverb)") && !line.contains("(yoji)"))
            continue;
        // Only marked lines are decoded, so the count of undecodable ones covers just these.
        // Common expressions need no mark of their own in the filter, since IsOfKind asks for (P)
        // as well.
        const std::optional<QString> text = decoder.decode(line);
        if (!text) {
            ++undecodable;
            continue;
        }
        // Lines that are no entry are dropped without being counted. The parser also removes the
        // carriage return that splitting at newlines leaves on files with CRLF endings.
        if (std::optional<EdictEntry> entry = ParseEdictLine(*text))
            entries.append(std::move(*entry));
    }
    if (entries.isEmpty()) {
        std::fprintf(stderr, "kf_wordlists: no entries in %s (is it EDICT in EUC-JP?)\n", argv[1]);
        return 1;
    }

    const QString folder = QString::fromLocal8Bit(argv[3]);
    QList<std::pair<QString, QList<Word>>> files;
    const auto levels = BuildWordLists(entries, table, MaxWords);
    // The number is both the enum value that picks the name and the slot in the array, so the
    // enumerators must run from 0 without gaps and agree with ListLevelCount. The texts below
    // follow the same rule.
    for (int level = 0; level < ListLevelCount; ++level)
        files.append({ ListFileName(ListLevel(level)), levels[std::size_t(level)] });
    const auto texts = BuildTextLists(entries, table);
    for (int text = 0; text < ShippedTextCount; ++text)
        files.append({ TextFileName(ShippedText(text)), texts[std::size_t(text)] });
    for (const auto& [name, words] : files) {
        // Checked before the list's own file is written, but lists earlier in the order are
        // already in the folder by then.
        if (words.size() < MinWords) {
            std::fprintf(stderr, "kf_wordlists: only %lld entries for %s\n", static_cast<long long>(words.size()),
                qPrintable(name));
            return 1;
        }
        // One word a line, surface and reading split by a tab. Both builders admit a surface only
        // if PlainSurface accepts it, which rules out tabs and newlines in that column.
        QByteArray out;
        for (const Word& word : words)
            out += word.surface.toUtf8() + '\t' + word.reading.toUtf8() + '\n';
        if (!writeFile(folder + u'/' + name, out))
            return 1;
        std::printf("%s: %lld entries\n", qPrintable(name), static_cast<long long>(words.size()));
    }
    // The leading space and the line break fit the sentence onto the end of the paragraph holding
    // %1; without an edition that paragraph simply ends there.
    const QString editionText = edition.isEmpty()
        ? QString()
        : QStringLiteral(" They were taken\nfrom the edition of EDICT created on %1.").arg(edition);
    // Written last, so a run that fails on a list does not get as far as the licence file.
    if (!writeFile(folder + QStringLiteral("/LICENSE-EDICT.txt"), QString::fromUtf8(Licence).arg(editionText).toUtf8()))
        return 1;
    // Undecodable entries are reported but do not fail the run; too many of them would show up as
    // a list below MinWords.
    if (undecodable > 0)
        std::printf("%d entries were not EUC-JP and were left out\n", undecodable);
    return 0;
}
