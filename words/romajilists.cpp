// The romaji window's word lists found below the data root in each input, their names, the words and
// drill of a chosen one, and the kana table.
#include "romajilists.h"

#include "datatable.h"
#include "kanarows.h"
#include "textsave.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <memory>
#include <tuple>

namespace keyflow {

namespace {
    // Only files directly in the folder ending in .tsv are given, sorted by name, so the number at
    // the front of a shipped file's name sets its place in the chooser. A folder that does not
    // exist gives an empty list, not a failure.
    QList<QFileInfo> ListFiles(const QString& folder)
    {
        QList<QFileInfo> files;
        const QDir dir(folder);
        for (const QFileInfo& file : dir.entryInfoList({ QStringLiteral("*.tsv") }, QDir::Files, QDir::Name)) {
            if (file.isFile())
                files.append(file);
        }
        return files;
    }

    // How one shipped file is offered. The kind decides whether its words join the pools of the
    // row and weakest keys' drills (Shipped) or stay out of them (ShippedText); homeAndTopRows
    // binds the guide's spellings in romaji input.
    struct ShippedList {
        const char* file;
        const char16_t* name;
        WordListEntry::Kind kind;
        bool homeAndTopRows;
    };
    // Used for lookup alone: a file named here but absent from the folder is not offered, and the
    // order of these rows does not set the chooser's.
    constexpr ShippedList ShippedLists[] = {
        { "1-home-top.tsv", u"レベル1 ホーム段と上段", WordListEntry::Kind::Shipped, true },
        { "2-all-rows.tsv", u"レベル2 すべての段", WordListEntry::Kind::Shipped, false },
        { "3-small-kana.tsv", u"レベル3 小さい字・っ・ん・ー", WordListEntry::Kind::Shipped, false },
        { "4-long.tsv", u"レベル4 長い言葉と短い句", WordListEntry::Kind::Shipped, false },
        { "5-phrases.tsv", u"フレーズ", WordListEntry::Kind::ShippedText, false },
        { "6-proverbs.tsv", u"ことわざ", WordListEntry::Kind::ShippedText, false },
        { "7-yoji.tsv", u"四字熟語", WordListEntry::Kind::ShippedText, false },
    };

    // Matches the whole file name, ending included. Null means a file the table does not know, and
    // a caller has to give its own name and kind for it.
    const ShippedList* shippedList(const QString& fileName)
    {
        for (const ShippedList& list : ShippedLists) {
            if (fileName == QLatin1StringView(list.file))
                return &list;
        }
        return nullptr;
    }

    // A row drill's key, by its row in the order of KanaRows().
    constexpr const char* RowKeys[KanaRowCount] = { "home", "top", "bottom", "number" };

    // The words the input can type; the others are counted among the skipped.
    void KeepTypable(WordListRead& read, const DrillInput& input)
    {
        if (input.input != KanaInput::Kana || !input.layout)
            return;
        // Taken before the removal, so that the difference is added to the lines the reader
        // already skipped: 2 skipped in reading and 40 words cut to 37 make 5.
        const qsizetype before = read.words.size();
        read.words.removeIf([&input](const Word& word) { return !input.layout->canType(word.reading); });
        read.skipped += int(before - read.words.size());
    }
} // namespace

QString WordListEntry::key() const
{
    // The file name without its folder is enough, so a remembered choice survives a move of the
    // data root. The prefix keeps a learner's file and a shipped one of the same name apart.
    switch (kind) {
    case Kind::Row:
        // An entry's row is -1 unless set, which would index before the array; clamped, it reads
        // as the first row.
        return QStringLiteral("row:") + QLatin1StringView(RowKeys[std::clamp(row, 0, KanaRowCount - 1)]);
    case Kind::Own:
        return QStringLiteral("own:") + QFileInfo(path).fileName();
    case Kind::Text:
        return QStringLiteral("text:") + QFileInfo(path).fileName();
    // Both kinds share one prefix, so moving a list between them in ShippedLists does not lose the
    // learner's remembered choice.
    case Kind::Shipped:
    case Kind::ShippedText:
        return QStringLiteral("level:") + QFileInfo(path).fileName();
    case Kind::Weakest:
        break;
    }
    return QStringLiteral("weak");
}

QString WordListEntry::label() const
{
    // The mark is added here and not to the name itself, because MakeEntryDrill passes the bare
    // name on as the drill's list name.
    return kind == Kind::Text ? name + QStringLiteral("（文章）") : name;
}

QString ShippedListName(const QString& fileName)
{
    const ShippedList* list = shippedList(fileName);
    // For an unknown file only the last ending is cut: "a.b.tsv" shows as "a.b".
    return list ? QString::fromUtf16(list->name) : QFileInfo(fileName).completeBaseName();
}

// The order built here matters beyond the display: EntryIndexOf falls back to the first entry, and
// PooledWords keeps the first of two words with the same reading.
QList<WordListEntry> FindWordLists(const QString& dataRoot, KanaInput input)
{
    QList<WordListEntry> entries;
    if (input == KanaInput::Kana) {
        for (int row = 0; row < KanaRowCount; ++row) {
            WordListEntry entry { WordListEntry::Kind::Row, KanaRows()[std::size_t(row)].name, QString() };
            entry.row = row;
            entries.append(entry);
        }
    }
    // Gathered apart from the entries, so that the sort below mixes lists with texts but leaves
    // the row drills in front.
    QList<WordListEntry> own;
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/words")))
        own.append({ WordListEntry::Kind::Own, file.completeBaseName(), file.filePath() });
    for (const QString& path : FindTexts(TextsFolder(dataRoot))) {
        const QFileInfo file(path);
        own.append({ WordListEntry::Kind::Text, file.completeBaseName(), file.filePath() });
    }
    // The learner's lists and texts by file name, as a folder listing shows them.
    std::stable_sort(own.begin(), own.end(), [](const WordListEntry& a, const WordListEntry& b) {
        // Compares file names, not paths: by path everything in one folder would come before the
        // other, and words/a.tsv would follow texts/b.txt.
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });
    entries += own;
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/lists"))) {
        const ShippedList* list = shippedList(file.fileName());
        // A file ShippedLists does not know is taken as a level, so its words also feed the row
        // and weakest keys' pools.
        WordListEntry entry { list ? list->kind : WordListEntry::Kind::Shipped, ShippedListName(file.fileName()),
            file.filePath() };
        // Kana input types every kana on its own key: no spelling to keep to the rows.
        if (list && list->homeAndTopRows && input == KanaInput::Romaji)
            entry.guideKeys = KeySet::of(HomeAndTopRowLetters);
        entries.append(entry);
    }
    // Added whatever the folders hold, so the result is never empty and index 0 is valid.
    entries.append({ WordListEntry::Kind::Weakest, QStringLiteral("苦手なキー"), QString() });
    return entries;
}

Outcome SharedKanaTable(const QString& dataRoot, const KanaTable*& table)
{
    // One table is held here whatever root is passed. Being static, it outlives the window's
    // drills, which keep using the table they were made with.
    static std::unique_ptr<KanaTable> shared;
    return LoadedOnce(shared, dataRoot + QStringLiteral("/data/kana-romaji.tsv"), table);
}

// The first word of a reading wins. Entries from FindWordLists have the learner's lists before the
// levels, so 橋 in an own list keeps out a level's 箸, both read はし.
QList<Word> PooledWords(
    const QList<WordListEntry>& entries, const KanaTable& table, std::initializer_list<WordListEntry::Kind> kinds)
{
    QList<Word> pool;
    QSet<QString> readings;
    for (const WordListEntry& entry : entries) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) == kinds.end())
            continue;
        // A list that cannot be read adds nothing to the pool; the window says so when it is chosen.
        WordListRead read;
        std::ignore = ReadWordList(entry.path, table, read);
        for (const Word& word : read.words) {
            if (!readings.contains(word.reading)) {
                readings.insert(word.reading);
                pool.append(word);
            }
        }
    }
    return pool;
}

QString ListSettingName(KanaInput input)
{
    // Row drills exist in kana input alone; with one shared setting, a remembered "row:top" would
    // match nothing in romaji input.
    return input == KanaInput::Kana ? QStringLiteral("romaji.list.kana") : QStringLiteral("romaji.list");
}

int EntryIndexOf(const QList<WordListEntry>& entries, const QString& key)
{
    // Keys are built anew from each entry and compared whole, so a file since renamed or removed
    // is not found and the first entry is chosen. An empty list gives 0 too, which is then no
    // valid index.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).key() == key)
            return int(i);
    }
    return 0;
}

Outcome EntryWords(
    const WordListEntry& entry, const QList<WordListEntry>& entries, const DrillInput& input, WordListRead& read)
{
    // Cleared before anything can return, so the words of an earlier choice never remain beside a
    // new outcome.
    read = {};
    if (!input.table)
        return {};
    switch (entry.kind) {
    case WordListEntry::Kind::Row:
    case WordListEntry::Kind::Weakest:
        // A row drill draws from the levels alone (its own strings make a drill even where no level
        // was shipped), the weakest keys' drill from the learner's lists as well.
        read.words = entry.kind == WordListEntry::Kind::Row
            ? PooledWords(entries, *input.table, { WordListEntry::Kind::Shipped })
            : PooledWords(entries, *input.table);
        KeepTypable(read, input);
        // The pool may span several lists, so a count of words left out would belong to no one
        // file the learner could look at.
        read.skipped = 0;
        return {};
    case WordListEntry::Kind::Text:
        // A text's lines are its readings file's, made ready with the reader (PrepareText).
        return Outcome::failure(Fault::Other, QStringLiteral("文章は一覧として読めません: ") + entry.path);
    case WordListEntry::Kind::Own:
    case WordListEntry::Kind::Shipped:
    case WordListEntry::Kind::ShippedText:
        break;
    }
    Outcome outcome = ReadWordList(entry.path, *input.table, read);
    if (!outcome.ok())
        return outcome;
    KeepTypable(read, input);
    // The kana filter can empty a list that was read without trouble. Made a failure, it reaches
    // the learner as this message through EntryNotice instead of as a count of skipped lines.
    if (read.words.isEmpty() && input.input == KanaInput::Kana)
        return Outcome::failure(Fault::Other, QStringLiteral("かな入力で打てる言葉がありません: ") + entry.path);
    return {};
}

QString EntryNotice(
    const WordListEntry& entry, const Outcome& words, const WordListRead& read, KanaInput input, const MissRates& rates)
{
    // Empty rates count as no miss, so a learner without records gets the random wording. The
    // parameter is generic so that the kana and the letter rates can both be passed.
    const auto missed = [](const auto& perUnit) {
        return std::any_of(perUnit.cbegin(), perUnit.cend(), [](double rate) { return rate > 0; });
    };
    switch (entry.kind) {
    case WordListEntry::Kind::Row:
        return QStringLiteral("%1のかなを並べた文字列を10、続いてここまでの段のキーだけで打てる言葉を練習します。")
            .arg(entry.name);
    case WordListEntry::Kind::Weakest:
        // With no miss to go by, the drill draws its words at random, and says so.
        if (input == KanaInput::Kana)
            return missed(rates.kana)
                ? QStringLiteral("かな入力の記録でミスの多いかなを多く含む言葉を選びます。")
                : QStringLiteral("かな入力の記録にまだミスがないので、言葉をランダムに選びます。");
        // Either is enough: one letter missed in the alphabet drills gives the draw something to
        // go by even when no kana was missed.
        return missed(rates.kana) || missed(rates.letters)
            ? QStringLiteral("ローマ字入力とアルファベットの練習の記録でミスの多いかなとキーを多く含む言葉を選びます。")
            : QStringLiteral(
                "ローマ字入力とアルファベットの練習の記録にまだミスがないので、言葉をランダムに選びます。");
    case WordListEntry::Kind::Own:
    case WordListEntry::Kind::Shipped:
    case WordListEntry::Kind::ShippedText:
    case WordListEntry::Kind::Text:
        break;
    }
    // The error goes first, since a count of skipped lines says little of a list that gave no
    // drill.
    if (!words.ok())
        return words.errorText;
    if (read.skipped <= 0)
        return QString();
    // The number is filled in before the path, so a "%1" inside a file name stays as it is.
    return (input == KanaInput::Kana ? QStringLiteral("かな入力で打てない %1 行を飛ばしました: %2")
                                     : QStringLiteral("読みをローマ字にできない %1 行を飛ばしました: %2"))
        .arg(read.skipped)
        .arg(entry.path);
}

// A row entry without a layout, or a weakest keys' entry without what its input needs, falls
// through to the random draw instead of failing.
QList<Word> DrawEntryDrill(const WordListEntry& entry, const QList<Word>& words, const DrillInput& input,
    const MissRates& rates, QRandomGenerator& random, int count)
{
    const bool kana = input.input == KanaInput::Kana && input.layout;
    if (entry.kind == WordListEntry::Kind::Row && kana)
        return RowDrill(entry.row, words, *input.layout, random);
    if (entry.kind == WordListEntry::Kind::Weakest) {
        if (kana)
            return DrawWeakest(words, *input.layout, rates, random, count);
        if (input.table)
            return DrawWeakest(words, *input.table, input.style, rates, random, count);
    }
    return DrawDrill(words, random, count);
}

std::unique_ptr<RomajiDrill> MakeEntryDrill(
    const WordListEntry& entry, const QList<Word>& drawn, const DrillInput& input, qint64 startMs)
{
    // The same test as in DrawEntryDrill, so words drawn for the layout are also judged by it. The
    // drill refers to the layout or table given here and does not own it.
    if (input.input == KanaInput::Kana && input.layout)
        return std::make_unique<RomajiDrill>(*input.layout, drawn, entry.name, startMs);
    // Null when there is nothing to judge the keys with; the caller has to check before using the
    // drill.
    if (!input.table)
        return nullptr;
    return std::make_unique<RomajiDrill>(*input.table, drawn, input.style, entry.name, startMs, entry.guideKeys);
}

} // namespace keyflow
