// The lists the romaji window finds below its data root in each input: their order, names, guide keys
// and pool, the words and drills of a chosen one, and the weakest keys' drill by the input's misses on
// a real database.
#include "kanafixture.h"
#include "kanarows.h"
#include "layoutfixture.h"
#include "romajilists.h"
#include "storefixture.h"
#include "wordruns.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;
using namespace keyflow::test;

namespace {

bool WriteIn(const QTemporaryDir& root, const QString& name, const QByteArray& bytes)
{
    return QDir(root.path()).mkpath(QFileInfo(name).path()) && WriteFile(root.filePath(name), bytes);
}

QStringList NamesOf(const QList<WordListEntry>& entries)
{
    QStringList names;
    for (const WordListEntry& entry : entries)
        names << entry.name;
    return names;
}

QStringList ReadingsOf(const QList<Word>& words)
{
    QStringList readings;
    for (const Word& word : words)
        readings << word.reading;
    return readings;
}

const WordListEntry& Named(const QList<WordListEntry>& entries, const QString& name)
{
    static const WordListEntry none;
    for (const WordListEntry& entry : entries) {
        if (entry.name == name)
            return entry;
    }
    return none;
}

DrillInput Kana()
{
    return DrillInput { KanaInput::Kana, &ShippedKanaTable(), RomajiStyle::Hepburn, &ShippedKanaLayout() };
}

DrillInput Romaji()
{
    return DrillInput { KanaInput::Romaji, &ShippedKanaTable(), RomajiStyle::Hepburn, nullptr };
}

} // namespace

class TestRomajiLists : public QObject {
    Q_OBJECT

private slots:
    void shippedTextsAfterTheLevels();
    void kanaInputBeginsWithTheRows();
    void wordsTheInputCanType();
    void rowDrillOfTheEntry();
    void weakestKeysOfTheInput();
};

void TestRomajiLists::shippedTextsAfterTheLevels()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("words")) && QDir(root.path()).mkpath(QStringLiteral("lists")));
    QVERIFY(WriteIn(root, QStringLiteral("words/mine.tsv"), "猫\tねこ\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/1-home-top.tsv"), "苺\tいちご\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/2-all-rows.tsv"), "猫\tねこ\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/5-phrases.tsv"), "お休みなさい\tおやすみなさい\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/6-proverbs.tsv"), "猿も木から落ちる\tさるもきからおちる\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/7-yoji.tsv"), "一石二鳥\tいっせきにちょう\n"));

    const QList<WordListEntry> entries = FindWordLists(root.path());
    QStringList names;
    for (const WordListEntry& entry : entries)
        names << entry.name;
    QCOMPARE(names,
        (QStringList { "mine", "レベル1 ホーム段と上段", "レベル2 すべての段", "フレーズ", "ことわざ", "四字熟語",
            "苦手なキー" }));
    QCOMPARE(entries[5].key(), QStringLiteral("level:7-yoji.tsv"));
    // Only Level 1 is bound to rows.
    QVERIFY(!entries[1].guideKeys.isAll() && entries[1].guideKeys.containsAll("qwertyuiopasdfghjkl"));
    QVERIFY(!entries[1].guideKeys.contains('c') && !entries[1].guideKeys.contains('n'));
    for (const int i : { 0, 2, 3, 4, 5 })
        QVERIFY(entries[i].guideKeys.isAll());

    // The weakest keys' drill draws words, each reading once: not phrases, proverbs or compounds.
    QStringList pooled;
    for (const Word& word : PooledWords(entries, ShippedKanaTable()))
        pooled << word.reading;
    QCOMPARE(pooled, (QStringList { "ねこ", "いちご" }));
}

void TestRomajiLists::kanaInputBeginsWithTheRows()
{
    QTemporaryDir root;
    QVERIFY(WriteIn(root, QStringLiteral("words/mine.tsv"), "猫\tねこ\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/1-home-top.tsv"), "苺\tいちご\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/5-phrases.tsv"), "お休みなさい\tおやすみなさい\n"));

    const QList<WordListEntry> kana = FindWordLists(root.path(), KanaInput::Kana);
    QCOMPARE(NamesOf(kana),
        (QStringList {
            "ホーム段", "上段", "下段", "数字段", "mine", "レベル1 ホーム段と上段", "フレーズ", "苦手なキー" }));
    QStringList keys;
    for (const WordListEntry& entry : kana)
        keys << entry.key();
    QCOMPARE(keys.first(5), (QStringList { "row:home", "row:top", "row:bottom", "row:number", "own:mine.tsv" }));
    for (int row = 0; row < KanaRowCount; ++row) {
        QCOMPARE(kana[row].kind, WordListEntry::Kind::Row);
        QCOMPARE(kana[row].row, row);
    }
    // The romaji guide's rows mean nothing where every kana is its own key.
    QVERIFY(kana[5].guideKeys.isAll());
    // The same lists in romaji input, without the rows.
    const QList<WordListEntry> romaji = FindWordLists(root.path(), KanaInput::Romaji);
    QCOMPARE(NamesOf(romaji), NamesOf(kana).mid(KanaRowCount));
    QVERIFY(!romaji[1].guideKeys.isAll());

    // Each input remembers its own choice; a key no entry has leaves the first.
    QVERIFY(ListSettingName(KanaInput::Kana) != ListSettingName(KanaInput::Romaji));
    QCOMPARE(EntryIndexOf(kana, QStringLiteral("row:bottom")), 2);
    QCOMPARE(EntryIndexOf(kana, QStringLiteral("weak")), 7);
    QCOMPARE(EntryIndexOf(romaji, QStringLiteral("row:bottom")), 0);
}

void TestRomajiLists::wordsTheInputCanType()
{
    // ゐ is spelt wyi in romaji but has no kana key; a latin letter is typed as itself only in romaji.
    QTemporaryDir root;
    QVERIFY(WriteIn(root, QStringLiteral("words/mine.tsv"), "井戸\tゐど\nＡＢＣ\tＡＢＣ\n猫\tねこ\n読めない\t漢字\n"));
    QVERIFY(WriteIn(root, QStringLiteral("words/old.tsv"), "井\tゐ\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/2-all-rows.tsv"), "犬\tいぬ\n猫\tねこ\n"));
    const QList<WordListEntry> kana = FindWordLists(root.path(), KanaInput::Kana);
    const WordListEntry& mine = Named(kana, QStringLiteral("mine"));

    WordListRead romajiRead;
    const Outcome romajiWords = EntryWords(mine, kana, Romaji(), romajiRead);
    QCOMPARE(ReadingsOf(romajiRead.words), (QStringList { "ゐど", "ＡＢＣ", "ねこ" }));
    QCOMPARE(romajiRead.skipped, 1);
    QCOMPARE(EntryNotice(mine, romajiWords, romajiRead, KanaInput::Romaji, {}),
        QStringLiteral("読みをローマ字にできない 1 行を飛ばしました: ") + mine.path);

    WordListRead kanaRead;
    const Outcome kanaWords = EntryWords(mine, kana, Kana(), kanaRead);
    QCOMPARE(ReadingsOf(kanaRead.words), (QStringList { "ねこ" }));
    QCOMPARE(kanaRead.skipped, 3);
    QCOMPARE(EntryNotice(mine, kanaWords, kanaRead, KanaInput::Kana, {}),
        QStringLiteral("かな入力で打てない 3 行を飛ばしました: ") + mine.path);

    // A list with no word kana input can type says so, and gives no drill.
    const WordListEntry& old = Named(kana, QStringLiteral("old"));
    WordListRead none;
    const Outcome noWords = EntryWords(old, kana, Kana(), none);
    QVERIFY(!noWords.ok());
    QVERIFY(none.words.isEmpty());
    QCOMPARE(EntryNotice(old, noWords, none, KanaInput::Kana, {}),
        QStringLiteral("かな入力で打てる言葉がありません: ") + old.path);
    QVERIFY(EntryWords(old, kana, Romaji(), none).ok());

    // The weakest keys' pool holds the words of the lists the input can type, each reading once.
    const WordListEntry& weak = Named(kana, QStringLiteral("苦手なキー"));
    WordListRead pool;
    QVERIFY(EntryWords(weak, kana, Kana(), pool).ok());
    QCOMPARE(ReadingsOf(pool.words), (QStringList { "ねこ", "いぬ" }));
    QVERIFY(EntryWords(weak, kana, Romaji(), pool).ok());
    QCOMPARE(ReadingsOf(pool.words), (QStringList { "ゐど", "ＡＢＣ", "ねこ", "ゐ", "いぬ" }));
    // Its notice says what it does in the input: picks what the learner misses most, or, while the
    // records hold no miss the input goes by, words at random (the letters are romaji input's alone).
    MissRates kanaMissed;
    kanaMissed.kana.insert(QStringLiteral("し"), 0.2);
    MissRates letterMissed;
    letterMissed.letters.insert(u'q', 0.1);
    const QString kanaPicks = EntryNotice(weak, {}, {}, KanaInput::Kana, kanaMissed);
    QVERIFY2(kanaPicks.contains(QStringLiteral("かな入力")) && kanaPicks.contains(QStringLiteral("ミスの多い")),
        qPrintable(kanaPicks));
    QVERIFY(EntryNotice(weak, {}, {}, KanaInput::Kana, letterMissed).contains(QStringLiteral("ランダム")));
    QVERIFY(EntryNotice(weak, {}, {}, KanaInput::Romaji, letterMissed).contains(QStringLiteral("ミスの多い")));
    QVERIFY(EntryNotice(weak, {}, {}, KanaInput::Romaji, {}).contains(QStringLiteral("ランダム")));
    QVERIFY(EntryNotice(weak, {}, {}, KanaInput::Kana, {}) != EntryNotice(weak, {}, {}, KanaInput::Romaji, {}));
}

void TestRomajiLists::rowDrillOfTheEntry()
{
    // The home row's drill: its own strings, then words of the shipped levels typed on the home row
    // alone (ちち, しき), not the learner's list nor a word needing another row.
    QTemporaryDir root;
    QVERIFY(WriteIn(root, QStringLiteral("words/mine.tsv"), "乳\tちち\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/1-home-top.tsv"), "四季\tしき\n鹿\tしか\n"));
    QVERIFY(WriteIn(root, QStringLiteral("lists/2-all-rows.tsv"), "父\tちち\n猫\tねこ\n"));
    const QList<WordListEntry> entries = FindWordLists(root.path(), KanaInput::Kana);
    const WordListEntry& home = entries[0];
    WordListRead read;
    const Outcome entryWords = EntryWords(home, entries, Kana(), read);
    QVERIFY(entryWords.ok());
    QCOMPARE(ReadingsOf(read.words), (QStringList { "しき", "しか", "ちち", "ねこ" }));
    QVERIFY(EntryNotice(home, entryWords, read, KanaInput::Kana, {}).startsWith(QStringLiteral("ホーム段の")));

    QRandomGenerator random(7);
    const QList<Word> drawn = DrawEntryDrill(home, read.words, Kana(), MissRates(), random);
    QCOMPARE(drawn.size(), RowStringCount + 2);
    for (const Word& word : drawn.first(RowStringCount)) {
        for (const QChar kana : word.reading)
            QVERIFY2(KanaRows()[0].kana.contains(kana), qPrintable(word.reading));
    }
    QStringList words = ReadingsOf(drawn.mid(RowStringCount));
    words.sort();
    QCOMPARE(words, (QStringList { "しき", "ちち" }));

    // The drill is a kana-input drill named by the row, and the top row's takes the words of both rows.
    const std::unique_ptr<RomajiDrill> drill = MakeEntryDrill(home, drawn, Kana(), 0);
    QVERIFY(drill);
    QCOMPARE(drill->input(), KanaInput::Kana);
    QCOMPARE(drill->run(QStringLiteral("id"), QDateTime()).list, QStringLiteral("ホーム段"));
    QStringList top
        = ReadingsOf(DrawEntryDrill(entries[1], read.words, Kana(), MissRates(), random).mid(RowStringCount));
    top.sort();
    QCOMPARE(top, (QStringList { "しか", "しき", "ちち" }));
}

void TestRomajiLists::weakestKeysOfTheInput()
{
    // The learner misses か in romaji input and さ in kana input: each input's drill of the weakest
    // keys is drawn by that input's misses alone.
    QVERIFY(LoadSqliteLibraries(StageBin).ok());
    QTemporaryDir dir;
    QVERIFY(Open(CopyShippedDb(dir)));
    const QDateTime moment(QDate(2024, 5, 6), QTime(9, 0));
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        const bool kana = input == KanaInput::Kana;
        WordRun run { NewRunId(), moment.addSecs(kana ? 60 : 0), QStringLiteral("t"), 1, 2, 6, 4, 2000,
            { KanaStroke { 0, 0, kana ? QStringLiteral("さ") : QStringLiteral("か"),
                  kana ? QStringLiteral("さ") : QStringLiteral("ka"), 4, -1 },
                KanaStroke {
                    0, 1, QStringLiteral("い"), kana ? QStringLiteral("い") : QStringLiteral("i"), 0, 300 } } };
        run.input = input;
        QVERIFY(StoreRuns(PendingRuns { {}, { run } }).ok());
    }

    // Ten words with each kana, for a drill of ten: the troubled ones fill it alone.
    QList<Word> pool;
    QStringList withKa;
    QStringList withSa;
    for (const QChar second : QStringLiteral("いうえおなにぬねのま")) {
        withKa << QStringLiteral("か") + second;
        withSa << QStringLiteral("さ") + second;
    }
    for (const QString& reading : withKa + withSa)
        pool.append(Word { reading, reading });
    QTemporaryDir root;
    QVERIFY(WriteIn(root, QStringLiteral("words/mine.tsv"), "x\tかい\n"));
    const WordListEntry weak = FindWordLists(root.path(), KanaInput::Kana).last();
    QCOMPARE(weak.kind, WordListEntry::Kind::Weakest);
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        MissRates rates;
        QVERIFY(LoadWeakSpots(rates, input).ok());
        QRandomGenerator random(3);
        QStringList drawn
            = ReadingsOf(DrawEntryDrill(weak, pool, input == KanaInput::Kana ? Kana() : Romaji(), rates, random));
        drawn.sort();
        QStringList expected = input == KanaInput::Kana ? withSa : withKa;
        expected.sort();
        QCOMPARE(drawn, expected);
    }
    ClosePracticeDb();
}

QTEST_GUILESS_MAIN(TestRomajiLists)
#include "tst_romajilists.moc"
