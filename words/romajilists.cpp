// The romaji window's word lists found below the data root, their names, and the kana table.
#include "romajilists.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <tuple>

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
} // namespace

QString WordListEntry::key() const
{
    switch (kind) {
    case Kind::Own:
        return QStringLiteral("own:") + QFileInfo(path).fileName();
    case Kind::Shipped:
        return QStringLiteral("level:") + QFileInfo(path).fileName();
    case Kind::Weakest:
        break;
    }
    return QStringLiteral("weak");
}

QString ShippedListName(const QString& fileName)
{
    static const struct {
        const char* file;
        const char16_t* name;
    } levels[] = {
        { "1-home-top.tsv", u"レベル1 ホーム段と上段" },
        { "2-all-rows.tsv", u"レベル2 すべての段" },
        { "3-small-kana.tsv", u"レベル3 小さい字・っ・ん・ー" },
        { "4-long.tsv", u"レベル4 長い言葉と短い句" },
    };
    for (const auto& level : levels) {
        if (fileName == QLatin1StringView(level.file))
            return QString::fromUtf16(level.name);
    }
    return QFileInfo(fileName).completeBaseName();
}

QList<WordListEntry> FindWordLists(const QString& dataRoot)
{
    QList<WordListEntry> entries;
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/words")))
        entries.append({ WordListEntry::Kind::Own, file.completeBaseName(), file.filePath() });
    for (const QFileInfo& file : ListFiles(dataRoot + QStringLiteral("/lists")))
        entries.append({ WordListEntry::Kind::Shipped, ShippedListName(file.fileName()), file.filePath() });
    entries.append({ WordListEntry::Kind::Weakest, QStringLiteral("苦手なキー"), QString() });
    return entries;
}

Outcome SharedKanaTable(const QString& dataRoot, const KanaTable*& table)
{
    static std::unique_ptr<KanaTable> shared;
    table = nullptr;
    if (!shared) {
        auto loaded = std::make_unique<KanaTable>();
        Outcome read = loaded->load(dataRoot + QStringLiteral("/data/kana-romaji.tsv"));
        if (!read.ok())
            return read;
        shared = std::move(loaded);
    }
    table = shared.get();
    return {};
}

QList<Word> PooledWords(const QList<WordListEntry>& entries, const KanaTable& table)
{
    QList<Word> pool;
    QSet<QString> readings;
    for (const WordListEntry& entry : entries) {
        if (entry.path.isEmpty())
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

} // namespace keyflow
