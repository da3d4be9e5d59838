// The romaji judge key by key: the spellings it takes and refuses, the guide, marks and digits.
#include "judgekeys.h"
#include "kanafixture.h"
#include "parallelsearch.h"
#include "wordjudge.h"

#include <QTest>

using namespace keyflow;

// Registers the enum with Qt's meta-type system, so that it can be the type of a test data column
// and be fetched back by QFETCH. The macro must stand at global scope with the fully qualified
// name, ahead of the first addColumn<RomajiStyle>().
Q_DECLARE_METATYPE(keyflow::RomajiStyle)

namespace {
// No length is passed, so fromUtf16 reads up to the terminating zero. The u"" literals of the row
// tables end in one; a buffer without it would be read past its end.
QString kanaOf(const char16_t* text)
{
    return QString::fromUtf16(text);
}
} // namespace

// Qt Test pairs each slot with the one of the same name plus _data and runs it once per row, so
// renaming one of a pair cuts the test off from its rows. The table-driven tests start from a
// fresh judge for each row and turn verdicts into a string, R for a right key and W for a wrong
// one. The last four slots have no rows: two sweep the whole kana table, two check fixed words.
class TestWordJudge : public QObject {
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void rejects_data();
    void rejects();
    void guide_data();
    void guide();
    void marksAndDigits_data();
    void marksAndDigits();
    void guideWithinRows_data();
    void guideWithinRows();
    void everySpellingOfEveryUnit();
    void followingTheGuideAlwaysWorks();
    void switchingSpellingMidUnit();
    void preferredSpelling();
};

void TestWordJudge::accepts_data()
{
    // Columns are filled by position and fetched by name: the order here must match the << chain
    // below, and the names and types must match the QFETCH lines of accepts().
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("keys");
    // Readings are UTF-16 because they hold kana; the keys are plain ASCII and go through
    // fromLatin1. Keeping both as literals lets the table stay a constant array without a QString
    // per row.
    const struct {
        const char16_t* reading;
        const char* keys;
    } rows[] = {
        { u"こんな", "konnna" },
        { u"こんな", "kon'na" },
        { u"こんな", "koxnna" },
        { u"こんな", "connna" },
        { u"かんじ", "kanji" },
        { u"かんじ", "kannji" },
        { u"かんじ", "kan'ji" },
        { u"かんじ", "kanzi" },
        { u"かんじ", "kaxnji" },
        { u"さんぽ", "sanpo" },
        { u"こんや", "kon'ya" },
        { u"こんや", "konnya" },
        { u"きんいろ", "kinniro" },
        { u"かばん", "kaban" },
        { u"ちゃん", "cyan" },
        { u"んん", "nnn" },
        { u"んん", "n'n" },
        { u"んん", "nxn" },
        { u"しゃしん", "shashin" },
        { u"しゃしん", "syasin" },
        { u"しゃしん", "silyasin" },
        { u"しゃしん", "shixyacin" },
        { u"いっち", "icchi" },
        { u"いっち", "itchi" },
        { u"いっち", "itti" },
        { u"いっち", "ixtuchi" },
        { u"いっち", "iltsuti" },
        { u"がっこう", "gakkou" },
        { u"がっこう", "gaccou" },
        { u"がっこう", "gaxtsukou" },
        { u"きっぷ", "kippu" },
        { u"っっか", "kkka" },
        { u"っっか", "xtukka" },
        { u"おっ", "oxtu" },
        { u"ちぇ", "chixe" },
        { u"ちぇ", "tye" },
        { u"ちぇ", "cye" },
        { u"じぇ", "zye" },
        { u"じぇ", "jixe" },
        { u"うぃ", "whi" },
        { u"うぃ", "wuli" },
        { u"きゃ", "kilya" },
        { u"ふぁいる", "huxairu" },
        { u"ふぁいる", "hwairu" },
        { u"ゔぁ", "vuxa" },
        { u"てぃー", "t'i-" },
        { u"てぃー", "texi-" },
        { u"らーめん", "ra-men" },
        { u"ゐゑ", "wyixwe" },
        { u"ポッキー", "pokki-" },
        { u"おはようございます", "ohayougozaimasu" },
    };
    // The row name joins reading and keys, because many rows share a reading. こんな alone has four,
    // and a failure must tell which spelling was refused.
    for (const auto& row : rows) {
        const QString reading = kanaOf(row.reading);
        QTest::newRow(qPrintable(reading + u' ' + QLatin1String(row.keys))) << reading << QString::fromLatin1(row.keys);
    }
}

void TestWordJudge::accepts()
{
    QFETCH(QString, reading);
    QFETCH(QString, keys);
    // The same keys must pass under both styles: the style picks what the guide shows, not what is
    // accepted. "kanzi" is right for a Hepburn judge too.
    for (const RomajiStyle style : { RomajiStyle::Hepburn, RomajiStyle::Kunrei }) {
        WordJudge judge(ShippedKanaTable(), reading, style);
        // All keys but the last are typed first, so that a word closing too early is caught. For
        // んん, "nnn" must still be open after "nn" and close at the third n.
        QCOMPARE(typeKeys(judge, keys.chopped(1)), QString(keys.size() - 1, u'R'));
        QVERIFY(!judge.done());
        QCOMPARE(judge.press(keys.back().toLatin1(), 10000), KeyResult::Right);
        QVERIFY(judge.done());
        QCOMPARE(judge.typed(), keys);
        // A finished word has nothing left to show. QString() compares equal to an empty string,
        // so null or empty makes no difference here.
        QCOMPARE(judge.guide(), QString());
        QCOMPARE(judge.completedUnits(), judge.unitCount());
    }
}

void TestWordJudge::rejects_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("keys");
    // One letter per key in the keys column, while misses holds one number per unit of the
    // reading. The two lengths therefore differ: "konna" has five verdicts, こんな three counts.
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QList<int>>("misses");
    // Each row's keys are followed by the guide to the word's end.
    QTest::newRow("na after nn") << QStringLiteral("こんな") << QStringLiteral("konna") << QStringLiteral("RRRRW")
                                 << QList<int> { 0, 0, 1 };
    // After "kon" the judge is still inside ん, since な itself begins with n and a single n would
    // be ambiguous. The x is therefore charged to ん, the second unit, and not to な.
    QTest::newRow("single n before na") << QStringLiteral("こんな") << QStringLiteral("konx") << QStringLiteral("RRRW")
                                        << QList<int> { 0, 1, 0 };
    QTest::newRow("single n before ya") << QStringLiteral("こんや") << QStringLiteral("kony") << QStringLiteral("RRRW")
                                        << QList<int> { 0, 1, 0 };
    QTest::newRow("single n before a vowel")
        << QStringLiteral("きんいろ") << QStringLiteral("kini") << QStringLiteral("RRRW") << QList<int> { 0, 1, 0, 0 };
    // Here ん has already taken both n, so the judge stands at に and expects its own n. The early i
    // counts against the third unit, in contrast to the single n rows above.
    QTest::newRow("nn then ni") << QStringLiteral("こんにちは") << QStringLiteral("konni") << QStringLiteral("RRRRW")
                                << QList<int> { 0, 0, 1, 0, 0 };
    QTest::newRow("ci is shi") << QStringLiteral("ち") << QStringLiteral("ci") << QStringLiteral("RW")
                               << QList<int> { 1 };
    QTest::newRow("wi is u and small i") << QStringLiteral("ゐ") << QStringLiteral("wi") << QStringLiteral("RW")
                                         << QList<int> { 1 };
    // ちゃ is one unit, so misses has a single entry even though the reading has two characters.
    QTest::newRow("cyi is chi and small i")
        << QStringLiteral("ちゃ") << QStringLiteral("cyi") << QStringLiteral("RRW") << QList<int> { 1 };
    QTest::newRow("hu then a") << QStringLiteral("ふぁ") << QStringLiteral("hua") << QStringLiteral("RRW")
                               << QList<int> { 1 };
    // The k is right because it doubles the consonant of こ and thereby finishes っ. The judge then
    // waits for the k of こ itself, so the o is a miss of the third unit.
    QTest::newRow("small tsu left out") << QStringLiteral("がっこう") << QStringLiteral("gako")
                                        << QStringLiteral("RRRW") << QList<int> { 0, 0, 1, 0 };
    // な cannot be doubled by an n, so っ has to be typed on its own. Both n are refused while っ is
    // current, which gives it two misses and な none.
    QTest::newRow("no doubled n") << QStringLiteral("あっな") << QStringLiteral("ann") << QStringLiteral("RWW")
                                  << QList<int> { 0, 2, 0 };
    QTest::newRow("no doubled vowel") << QStringLiteral("っあ") << QStringLiteral("a") << QStringLiteral("W")
                                      << QList<int> { 1, 0 };
    // The judge does not fold case: K is wrong where k is right. Both wrong keys fall on か, hence
    // the count of 2.
    QTest::newRow("upper case and space")
        << QStringLiteral("か") << QStringLiteral("K ka") << QStringLiteral("WWRR") << QList<int> { 2 };
    // Traced key by key: k right, x wrong and a right complete か with one miss; then x, x wrong, n
    // right, q wrong, a right complete な with three. A miss in the middle of a unit counts like
    // one at its start.
    QTest::newRow("misses stay with their unit")
        << QStringLiteral("かな") << QStringLiteral("kxaxxnqa") << QStringLiteral("RWRWWRWR") << QList<int> { 1, 3 };
}

void TestWordJudge::rejects()
{
    QFETCH(QString, reading);
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(QList<int>, misses);
    WordJudge judge(ShippedKanaTable(), reading, RomajiStyle::Hepburn);
    QString got;
    // Keys go in one at a time so that the state just before each one can be kept and compared
    // after a refusal. The last letter of got is the verdict on the key just typed.
    for (const QChar key : keys) {
        const QString typed = judge.typed();
        const QString guide = judge.guide();
        got += typeKeys(judge, QString(key));
        // A wrong key changes nothing.
        if (got.endsWith(u'W')) {
            QCOMPARE(judge.typed(), typed);
            QCOMPARE(judge.guide(), guide);
        }
    }
    QCOMPARE(got, verdicts);
    QString problem;
    // The rows stop partway through their words, so the guide is followed to the end before the
    // records are read. This also shows that a refused key leaves the judge able to finish.
    QVERIFY2(followGuide(judge, problem), qPrintable(problem));
    QList<int> counted;
    // Comparing the whole list checks the number of records as well as their counts: one per unit,
    // with nothing added by the keys of the guide.
    for (const KanaStroke& record : judge.records())
        counted << record.misses;
    QCOMPARE(counted, misses);
}

void TestWordJudge::guide_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<RomajiStyle>("style");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("guide");
    // The number of units finished after typed, which is not always visible in the guide. "kan"
    // gives 1 for かんい, where ん still needs another n, but 2 for かんじ, where a single n is enough.
    QTest::addColumn<int>("completed");
    const RomajiStyle H = RomajiStyle::Hepburn;
    const RomajiStyle K = RomajiStyle::Kunrei;
    // typed is what has gone in already and guide is the rest, not the whole spelling. Once keys
    // leave the style's own spelling, the guide continues from them: いっち in Kunrei begins as
    // "itti", but after "ic" the doubled c can only lead to "chi". For しゃしん, "si" leaves
    // "xyashin", with しゃ still counted as unfinished.
    const struct {
        const char16_t* reading;
        RomajiStyle style;
        const char* typed;
        const char* guide;
        int completed;
    } rows[] = {
        { u"こんな", H, "", "konnna", 0 },
        { u"こんな", H, "kon", "nna", 1 },
        { u"こんな", H, "konn", "na", 2 },
        { u"かんじ", H, "", "kanji", 0 },
        { u"かんじ", K, "", "kanzi", 0 },
        { u"かんじ", H, "kan", "ji", 2 },
        { u"かんじ", H, "kann", "ji", 2 },
        { u"かんい", H, "", "kanni", 0 },
        { u"かんい", H, "kan", "ni", 1 },
        { u"こんにちは", H, "", "konnnichiha", 0 },
        { u"こんにちは", K, "", "konnnitiha", 0 },
        { u"ちゃん", H, "", "chan", 0 },
        { u"ちゃん", K, "", "tyan", 0 },
        { u"ちゃん", H, "t", "yan", 0 },
        { u"ん", H, "", "n", 0 },
        { u"んあ", H, "", "nna", 0 },
        { u"しゃしん", H, "", "shashin", 0 },
        { u"しゃしん", K, "", "syasin", 0 },
        { u"しゃしん", H, "s", "hashin", 0 },
        { u"しゃしん", K, "s", "yasin", 0 },
        { u"しゃしん", K, "sh", "asin", 0 },
        { u"しゃしん", H, "si", "xyashin", 0 },
        { u"いっち", H, "", "icchi", 0 },
        { u"いっち", K, "", "itti", 0 },
        { u"いっち", H, "it", "chi", 2 },
        { u"いっち", K, "ic", "chi", 2 },
        { u"がっこう", H, "gak", "kou", 2 },
        { u"がっこう", H, "gax", "tsukou", 1 },
        { u"がっこう", K, "gax", "tukou", 1 },
        { u"あっ", H, "", "axtsu", 0 },
        { u"あっ", K, "", "axtu", 0 },
        { u"っあ", H, "", "xtsua", 0 },
        { u"っぁ", H, "", "xtsuxa", 0 },
        { u"っぁ", H, "x", "tsuxa", 0 },
        { u"っん", H, "", "xtsun", 0 },
        { u"っっか", H, "", "kkka", 0 },
        { u"っち", K, "", "tti", 0 },
        { u"ポッキー", H, "", "pokki-", 0 },
        { u"らーめん", K, "", "ra-men", 0 },
        { u"ふぁいる", K, "", "fairu", 0 },
        { u"じぇ", K, "", "zye", 0 },
        { u"でゅ", H, "", "dhu", 0 },
        { u"ぢづを", K, "", "diduwo", 0 },
    };
    for (const auto& row : rows) {
        const QString reading = kanaOf(row.reading);
        // Style and typed keys are part of the name because the same reading appears under both
        // styles and at several points of the word.
        QTest::newRow(qPrintable(
            reading + (row.style == H ? QStringLiteral(" H ") : QStringLiteral(" K ")) + QLatin1String(row.typed)))
            << reading << row.style << QString::fromLatin1(row.typed) << QString::fromLatin1(row.guide)
            << row.completed;
    }
}

void TestWordJudge::guide()
{
    QFETCH(QString, reading);
    QFETCH(RomajiStyle, style);
    QFETCH(QString, typed);
    QFETCH(QString, guide);
    QFETCH(int, completed);
    WordJudge judge(ShippedKanaTable(), reading, style);
    // The typed part must be taken without a miss; otherwise the guide below would be checked at
    // another place than the row means.
    QCOMPARE(typeKeys(judge, typed), QString(typed.size(), u'R'));
    QCOMPARE(judge.guide(), guide);
    QCOMPARE(judge.completedUnits(), completed);
    // Units are finished from left to right, so the number completed is also the index of the one
    // being typed.
    QCOMPARE(judge.currentUnit(), completed);
}

void TestWordJudge::marksAndDigits_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("guide");
    QTest::addColumn<QStringList>("accepted");
    // The two lists may be empty where a row has nothing to add; the loops of marksAndDigits()
    // then do nothing, and the guide alone is checked.
    QTest::addColumn<QStringList>("refused"); // keys whose last one is wrong, the others right
    const struct {
        const char* name;
        const char16_t* reading;
        const char* guide;
        QStringList accepted;
        QStringList refused;
    } rows[] = {
        // A single n before a mark, a digit or a space is ん: no kana continues it.
        { "、 after a single n", u"かん、", "kan,", { "kann,", "kan'," }, { "ka," } },
        { "。 after a single n", u"ほん。", "hon.", { "honn.", "hoxn." }, { "ho." } },
        { "！ full-width", u"ほん！", "hon!", { "honn!" }, { "hon1" } },
        { "？", u"なに？", "nani?", {}, { "nani/" } },
        { "・ as the slash", u"シンプル・イズ", "shinpuru/izu", { "sinpuru/izu" }, { "shinpuru." } },
        { "「」 as brackets", u"「ねこ」", "[neko]", {}, { "(" } },
        { "ー as the minus", u"ラーメン", "ra-men", {}, { "ra~" } },
        { "～ full-width tilde", u"１～２", "1~2", {}, { "1-" } },
        { "〜 wave dash", u"あ〜", "a~", {}, { "a-" } },
        { "full-width comma and stop", u"ね，ね．", "ne,ne.", {}, { "ne." } },
        { "digits, either width", u"１２3", "123", {}, { "13" } },
        { "latin letters, either width and case", u"ＯＫとOk", "oktook", {}, { "oc" } },
        { "space, either width", u"か　な な", "ka na na", {}, { "kan" } },
        { "ん before a digit", u"ばん１", "ban1", { "bann1" }, {} },
        { "ん before a space", u"ほん ほん", "hon hon", { "honn hon" }, {} },
        { "ん before a latin vowel needs nn", u"かんa", "kanna", { "kan'a" }, { "kana" } },
        { "ん before a latin n needs nn", u"かんn", "kannn", {}, {} },
        // っ doubles a consonant only: before a mark or a digit it is typed on its own.
        { "っ before a mark", u"あっ！", "axtsu!", { "altu!" }, { "a!" } },
        { "っ before a digit", u"あっ１", "axtsu1", { "axtu1" }, { "a1" } },
        { "っ before a latin consonant", u"あっk", "akk", { "axtuk" }, {} },
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf16(row.reading) << QString::fromLatin1(row.guide) << row.accepted
                                << row.refused;
    }
}

void TestWordJudge::marksAndDigits()
{
    QFETCH(QString, reading);
    QFETCH(QString, guide);
    QFETCH(QStringList, accepted);
    QFETCH(QStringList, refused);
    const KanaTable& table = ShippedKanaTable();
    WordJudge judge(table, reading, RomajiStyle::Hepburn);
    // Taken before any key, so this is the preferred spelling of the whole word. Following it then
    // proves that the judge accepts what it shows.
    QCOMPARE(judge.guide(), guide);
    QString problem;
    QVERIFY2(followGuide(judge, problem), qPrintable(problem));
    // A new judge for each spelling, since the one above is already done and would give no more
    // verdicts.
    for (const QString& keys : accepted) {
        WordJudge other(table, reading, RomajiStyle::Hepburn);
        QCOMPARE(typeKeys(other, keys), QString(keys.size(), u'R'));
        QVERIFY2(other.done(), qPrintable(keys));
        QCOMPARE(other.typed(), keys);
    }
    for (const QString& keys : refused) {
        WordJudge other(table, reading, RomajiStyle::Hepburn);
        // Only the last key may fail: "hon1" for ほん！ must give RRRW. An empty entry would ask for
        // a string of length -1, so refused entries need at least one key.
        QCOMPARE(typeKeys(other, keys), QString(keys.size() - 1, u'R') + u'W');
    }
}

void TestWordJudge::guideWithinRows_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<RomajiStyle>("style");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("guide");
    const RomajiStyle H = RomajiStyle::Hepburn;
    const RomajiStyle K = RomajiStyle::Kunrei;
    // The rows limit overrides the style only where it has to. Hepburn "chi" needs the c of the
    // bottom row, so いちご is guided as "itigo", but "jisho" stays within the rows and keeps its
    // Hepburn form. In the same way じゃ in Kunrei turns from "zya" to "ja".
    const struct {
        const char16_t* reading;
        RomajiStyle style;
        const char* typed;
        const char* guide;
    } rows[] = {
        { u"いちご", H, "", "itigo" },
        { u"いちご", K, "", "itigo" },
        { u"じしょ", H, "", "jisho" },
        { u"じしょ", K, "", "jisyo" },
        { u"ちゃ", H, "", "tya" },
        { u"じゃ", K, "", "ja" },
        { u"いっち", H, "", "itti" },
        { u"いっち", H, "i", "tti" },
        // The learner may still type outside the rows; the guide follows.
        { u"いちご", H, "ic", "higo" },
        // Where no spelling keeps to the rows, the style's own.
        { u"ぜに", K, "", "zeni" },
    };
    for (const auto& row : rows) {
        const QString reading = kanaOf(row.reading);
        QTest::newRow(qPrintable(
            reading + (row.style == H ? QStringLiteral(" H ") : QStringLiteral(" K ")) + QLatin1String(row.typed)))
            << reading << row.style << QString::fromLatin1(row.typed) << QString::fromLatin1(row.guide);
    }
}

void TestWordJudge::guideWithinRows()
{
    QFETCH(QString, reading);
    QFETCH(RomajiStyle, style);
    QFETCH(QString, typed);
    QFETCH(QString, guide);
    const KeySet rows = KeySet::of(HomeAndTopRowLetters);
    WordJudge judge(ShippedKanaTable(), reading, style, {}, rows);
    // Letters outside the key set are still judged right, as the "ic" row shows: the set steers
    // the guide and does not narrow what is accepted.
    QCOMPARE(typeKeys(judge, typed), QString(typed.size(), u'R'));
    QCOMPARE(judge.guide(), guide);
    QString problem;
    QVERIFY2(followGuide(judge, problem), qPrintable(problem));
}

void TestWordJudge::everySpellingOfEveryUnit()
{
    // Each spelling, then か: ん's and っ's spellings must also hand over to what follows.
    const KanaTable& table = ShippedKanaTable();
    for (int i = 0; i < table.size(); ++i) {
        const QString kana = table.unit(i).kana;
        for (const RomajiStyle style : { RomajiStyle::Hepburn, RomajiStyle::Kunrei }) {
            for (const std::string& spelling : table.spellings(i, style)) {
                // The "ka" matters most for ん typed as a single n, which is settled only by the
                // key after it, and k cannot continue it.
                const QString keys = QString::fromStdString(spelling) + QStringLiteral("ka");
                WordJudge judge(table, kana + u'か', style);
                const QString verdicts = typeKeys(judge, keys);
                QVERIFY2(verdicts == QString(keys.size(), u'R') && judge.done(), qPrintable(kana + u' ' + keys));
                // Checks where the unit ended, not just that the keys passed: a letter credited to
                // か instead would show here. value(0) gives a default record if there is none, so
                // the comparison fails instead of reading out of range.
                QCOMPARE(judge.records().value(0).typed, QString::fromStdString(spelling));
            }
        }
    }
}

void TestWordJudge::followingTheGuideAlwaysWorks()
{
    // Every unit before and after every other, and with ん or っ between them: where the context
    // rules meet, the guide must still be a spelling the judge takes.
    const KanaTable& table = ShippedKanaTable();
    // The empty middle puts the two units side by side; the others place a unit between them whose
    // spelling depends on what follows.
    const QStringList middles { QString(), QStringLiteral("ん"), QStringLiteral("っ") };
    // The words of each style and first unit on a thread; the judges only read the table.
    const QString problem = FirstProblemInParallel(2 * qsizetype(table.size()), [&](qsizetype i) {
        // One index stands for both style and first unit. With 100 units, index 3 would be Hepburn
        // with unit 3, and index 103 Kunrei with the same unit.
        const RomajiStyle style = i < table.size() ? RomajiStyle::Hepburn : RomajiStyle::Kunrei;
        const int a = static_cast<int>(i % table.size());
        for (const QString& middle : middles) {
            for (int b = 0; b < table.size(); ++b) {
                const QString reading = table.unit(a).kana + middle + table.unit(b).kana;
                WordJudge judge(table, reading, style);
                QString found;
                if (!followGuide(judge, found))
                    return reading + QStringLiteral(": ") + found;
            }
        }
        // An empty string means that no word of this index had a problem, so a found one must be
        // returned with text in it.
        return QString();
    });
    // Reported here and not in the lambda: QFAIL returns without a value, which does not fit a
    // function that returns a QString.
    if (!problem.isEmpty())
        QFAIL(qPrintable(problem));
}

void TestWordJudge::switchingSpellingMidUnit()
{
    // し is guided as "shi", yet after the shared s the i of "si" is just as right. The record must
    // keep what was typed, not what the guide showed.
    WordJudge judge(ShippedKanaTable(), u"し", RomajiStyle::Hepburn);
    QCOMPARE(judge.press('s', 0), KeyResult::Right);
    QCOMPARE(judge.guide(), QStringLiteral("hi"));
    QCOMPARE(judge.press('i', 0), KeyResult::Right);
    QVERIFY(judge.done());
    QCOMPARE(judge.records().value(0).typed, QStringLiteral("si"));
    // Keys after the word are taken without a verdict.
    QCOMPARE(judge.press('x', 0), KeyResult::Neutral);
    // The x after the end must not be appended to the typed text.
    QCOMPARE(judge.typed(), QStringLiteral("si"));
}
void TestWordJudge::preferredSpelling()
{
    const KanaTable& table = ShippedKanaTable();
    // The small っ doubles the following t twice in this word, and only ちょ differs between the
    // styles.
    QCOMPARE(PreferredSpelling(table, u"ちょっとまって", RomajiStyle::Hepburn), QStringLiteral("chottomatte"));
    QCOMPARE(PreferredSpelling(table, u"ちょっとまって", RomajiStyle::Kunrei), QStringLiteral("tyottomatte"));
    // Both ん are a single n, since neither ぶ nor しゃ begins with a vowel, y or n.
    QCOMPARE(PreferredSpelling(table, u"しんぶんしゃ", RomajiStyle::Hepburn), QStringLiteral("shinbunsha"));
    QCOMPARE(PreferredSpelling(table, u"ファイル", RomajiStyle::Hepburn), QStringLiteral("fairu"));
    // Kanji have no spelling in the table, and the answer is then an empty string, not a partial
    // one.
    QCOMPARE(PreferredSpelling(table, u"漢字", RomajiStyle::Hepburn), QString());
}

QTEST_GUILESS_MAIN(TestWordJudge)
#include "tst_wordjudge.moc"
