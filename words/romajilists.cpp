// The romaji window's word lists found below the data root, their names, and the kana table.
#include "romajilists.h"

#include "textsave.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <memory>

namespace keyflow {

namespace {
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

    struct ShippedList {
        const char* file;
        const char16_t* name;
        WordListEntry::Kind kind;
        bool homeAndTopRows;
    };
    constexpr ShippedList ShippedLists[] = {
        { "1-home-top.tsv", u"レベル1 ホーム段と上段", WordListEntry::Kind::Shipped, true },
        { "2-all-rows.tsv", u"レベル2 すべての段", WordListEntry::Kind::Shipped, false },
        { "3-small-kana.tsv", u"レベル3 小さい字・っ・ん・ー", WordListEntry::Kind::Shipped, false },
        { "4-long.tsv", u"レベル4 長い言葉と短い句", WordListEntry::Kind::Shipped, false },
        { "5-phrases.tsv", u"フレーズ", WordListEntry::Kind::ShippedText, false },
        { "6-proverbs.tsv", u"ことわざ", WordListEntry::Kind::ShippedText, false },
        { "7-yoji.tsv", u"四字熟語", WordListEntry::Kind::ShippedText, false },
    };

    const ShippedList* shippedList(const QString& fileName)
    {
        for (const ShippedList& list : ShippedLists) {
            if (fileName == QLatin1StringView(list.file))
                return &list;
        }
        return nullptr;
    }
} // namespace

QString WordListEntry::key() const
{
    switch (kind) {
    case Kind::Own:
        return QStringLiteral("own:") + QFileInfo(path).fileName();
    case Kind::Text:
        return QStringLiteral("text:") + QFileInfo(path).fileName();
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
    return kind == Kind::Text ? name + QStringLiteral("（文章）") : name;
}

QString ShippedListName(const QString& fileName)
{
    const ShippedList* list = shippedList(fileName);
    return list ? QString::fromUtf16(list->name) : QFileInfo(fileName).completeBaseName();
}

QList<WordListEntry> FindWordLists(const QString& dataRoot)
{
    QList<WordListEntry> entries;
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/words")))
        entries.append({ WordListEntry::Kind::Own, file.completeBaseName(), file.filePath() });
    for (const QString& path : FindTexts(TextsFolder(dataRoot))) {
        const QFileInfo file(path);
        entries.append({ WordListEntry::Kind::Text, file.completeBaseName(), file.filePath() });
    }
    // The learner's lists and texts by file name, as a folder listing shows them.
    std::stable_sort(entries.begin(), entries.end(), [](const WordListEntry& a, const WordListEntry& b) {
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/lists"))) {
        const ShippedList* list = shippedList(file.fileName());
        WordListEntry entry { list ? list->kind : WordListEntry::Kind::Shipped, ShippedListName(file.fileName()),
            file.filePath() };
        if (list && list->homeAndTopRows)
            entry.guideKeys = KeySet::of(HomeAndTopRowLetters);
        entries.append(entry);
    }
    entries.append({ WordListEntry::Kind::Weakest, QStringLiteral("苦手なキー"), QString() });
    return entries;
}

const KanaTable* SharedKanaTable(const QString& dataRoot, QString& error)
{
    static std::unique_ptr<KanaTable> table;
    if (!table) {
        std::optional<KanaTable> loaded = KanaTable::load(dataRoot + QStringLiteral("/data/kana-romaji.tsv"), error);
        if (!loaded)
            return nullptr;
        table = std::make_unique<KanaTable>(*std::move(loaded));
    }
    return table.get();
}

QList<Word> PooledWords(const QList<WordListEntry>& entries, const KanaTable& table)
{
    QList<Word> pool;
    QSet<QString> readings;
    for (const WordListEntry& entry : entries) {
        if (entry.kind != WordListEntry::Kind::Own && entry.kind != WordListEntry::Kind::Shipped)
            continue;
        for (const Word& word : ReadWordList(entry.path, table).words) {
            if (!readings.contains(word.reading)) {
                readings.insert(word.reading);
                pool.append(word);
            }
        }
    }
    return pool;
}

} // namespace keyflow
