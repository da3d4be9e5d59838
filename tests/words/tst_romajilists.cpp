// The lists the romaji window finds below its data root: their order, names, guide keys and pool.
#include "kanafixture.h"
#include "romajilists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

class TestRomajiLists : public QObject {
    Q_OBJECT

private slots:
    void shippedTextsAfterTheLevels();
};

void TestRomajiLists::shippedTextsAfterTheLevels()
{
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("words")) && QDir(root.path()).mkpath(QStringLiteral("lists")));
    const auto write = [&root](const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(QStringLiteral("words/mine.tsv"), "猫\tねこ\n"));
    QVERIFY(write(QStringLiteral("lists/1-home-top.tsv"), "苺\tいちご\n"));
    QVERIFY(write(QStringLiteral("lists/2-all-rows.tsv"), "猫\tねこ\n"));
    QVERIFY(write(QStringLiteral("lists/5-phrases.tsv"), "お休みなさい\tおやすみなさい\n"));
    QVERIFY(write(QStringLiteral("lists/6-proverbs.tsv"), "猿も木から落ちる\tさるもきからおちる\n"));
    QVERIFY(write(QStringLiteral("lists/7-yoji.tsv"), "一石二鳥\tいっせきにちょう\n"));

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

QTEST_GUILESS_MAIN(TestRomajiLists)
#include "tst_romajilists.moc"
