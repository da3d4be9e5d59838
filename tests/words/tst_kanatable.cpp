// The kana table: its rows and spellings, how readings are split into its units, the reader's refusals.
#include "kanafixture.h"
#include "kanatable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

// Lets a RomajiStyle be a column of test data, which combinedUnitOrder() fetches by type.
Q_DECLARE_METATYPE(keyflow::RomajiStyle)

namespace {
// The columns are the kana, its guide spelling in each of the two styles, and the accepted
// spellings parted by single spaces. A combined unit may leave out the last column when its parts
// supply the spellings.
const QString Header = QStringLiteral("kana\thepburn\tkunrei\tspellings\n");

// A small table: enough for the rules that build a combined unit's lists from its parts.
const QString SmallTable = Header
    + QStringLiteral("し\tshi\tsi\tsi shi ci\n"
                     "ゃ\txya\txya\txya lya\n"
                     "しゃ\tsha\tsya\tsha sya\n"
                     "ね\tne\tne\tne\n"
                     "ぁ\txa\txa\txa la\n"
                     "ねぁ\tnexa\tnexa\n");
} // namespace

// Tests of spellings and splitting read the shipped table, while those of list building, refusals
// and files use a small table whose results can be worked out by hand. Two tests cover the free
// functions that bring a reading to the form in which the table's rows are written. Each _data()
// slot fills the rows for the slot of the same name, and Qt Test runs that slot once for each row.
class TestKanaTable : public QObject {
    Q_OBJECT

private slots:
    void shippedTableHasEveryUnit();
    void guideSpellings_data();
    void guideSpellings();
    void acceptedSpellings_data();
    void acceptedSpellings();
    void combinedUnitOrder_data();
    void combinedUnitOrder();
    void split_data();
    void split();
    void canSpell_data();
    void canSpell();
    void toHiragana_data();
    void toHiragana();
    void normalizeReading_data();
    void normalizeReading();
    void rejectsBadTables_data();
    void rejectsBadTables();
    void loadFromFile();
    void spaceSign();
};

void TestKanaTable::shippedTableHasEveryUnit()
{
    const KanaTable& table = ShippedKanaTable();
    // Pins the number of units, so adding or removing a row in the shipped table means changing
    // this figure too.
    QCOMPARE(table.size(), 304);
    // Each of these has to be a unit of its own. The small kana are included because they also
    // occur without a kana they can join, as in ぁい.
    const QString singles
        = QStringLiteral("あいうえおかきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどなにぬねの"
                         "はひふへほばびぶべぼぱぴぷぺぽまみむめもやゆよらりるれろわゐゑをんゔ"
                         "ぁぃぅぇぉゃゅょゎっゕゖー");
    for (const QChar kana : singles)
        QVERIFY2(table.indexOf(QString(kana)) >= 0, qPrintable(QString(kana)));
    // Every consonant with every small ya, yu, yo where the input methods have it.
    for (const QChar first : QStringLiteral("きぎしじちぢにひびぴみりゔ")) {
        // 13 first kana with 3 small ones make 39 combined units that must be present.
        for (const QChar small : QStringLiteral("ゃゅょ"))
            QVERIFY2(table.indexOf(QString(first) + small) >= 0, qPrintable(QString(first) + small));
    }
    // Every mark a sentence is typed with, every digit and latin letter, and the space.
    for (const QChar c : QStringLiteral("、。・「」〜!?~,./[]()- 0123456789abcdefghijklmnopqrstuvwxyz"))
        QVERIFY2(table.indexOf(QString(c)) >= 0, qPrintable(QString(c)));
    for (int i = 0; i < table.size(); ++i) {
        // Has to come before the next line, since front() on an empty list is undefined.
        QVERIFY(!table.spellings(i, RomajiStyle::Hepburn).empty());
        // The guide spelling leads the list in both styles. Callers that want only the guide, like
        // guideSpellings() below, can therefore take the first entry.
        QCOMPARE(table.spellings(i, RomajiStyle::Hepburn).front(), table.unit(i).hepburn.toStdString());
        QCOMPARE(table.spellings(i, RomajiStyle::Kunrei).front(), table.unit(i).kunrei.toStdString());
    }
}

void TestKanaTable::guideSpellings_data()
{
    QTest::addColumn<QString>("kana");
    QTest::addColumn<QString>("hepburn");
    QTest::addColumn<QString>("kunrei");
    // Kana are UTF-16 literals and spellings plain ASCII, hence the two different conversions in
    // the loop below.
    const struct {
        const char16_t* kana;
        const char* hepburn;
        const char* kunrei;
    } rows[] = { { u"し", "shi", "si" }, { u"ち", "chi", "ti" }, { u"つ", "tsu", "tu" }, { u"ふ", "fu", "hu" },
        { u"じ", "ji", "zi" }, { u"しゃ", "sha", "sya" }, { u"ちゃ", "cha", "tya" }, { u"じゃ", "ja", "zya" },
        { u"ちぇ", "che", "tye" }, { u"ぢ", "di", "di" }, { u"づ", "du", "du" }, { u"を", "wo", "wo" },
        { u"ゐ", "wyi", "wyi" }, { u"ふぁ", "fa", "fa" }, { u"てぃ", "thi", "thi" }, { u"でゅ", "dhu", "dhu" },
        { u"うぃ", "wi", "wi" }, { u"ゔ", "vu", "vu" }, { u"ぁ", "xa", "xa" }, { u"ゖ", "xke", "xke" },
        { u"ん", "nn", "nn" }, { u"っ", "xtsu", "xtu" }, { u"ー", "-", "-" }, { u"ねぁ", "nexa", "nexa" },
        // Marks as the input methods take them, full-width forms as their ASCII ones.
        { u"、", ",", "," }, { u"。", ".", "." }, { u"・", "/", "/" }, { u"「", "[", "[" }, { u"」", "]", "]" },
        { u"！", "!", "!" }, { u"？", "?", "?" }, { u"～", "~", "~" }, { u"〜", "~", "~" }, { u"，", ",", "," },
        { u"　", " ", " " }, { u"７", "7", "7" }, { u"Ｑ", "q", "q" }, { u"Q", "q", "q" } };
    for (const auto& row : rows) {
        const QString kana = QString::fromUtf16(row.kana);
        // The kana doubles as the row's name. Full-width Ｑ and plain Q stay apart, as the name is
        // taken before any folding.
        QTest::newRow(qPrintable(kana)) << kana << QString::fromLatin1(row.hepburn) << QString::fromLatin1(row.kunrei);
    }
}

void TestKanaTable::guideSpellings()
{
    QFETCH(QString, kana);
    QFETCH(QString, hepburn);
    QFETCH(QString, kunrei);
    const KanaTable& table = ShippedKanaTable();
    // value(0) gives an empty string when the list is empty, so a missing unit fails the
    // comparison instead of stopping the run on a bad index.
    QCOMPARE(table.spellings(kana, RomajiStyle::Hepburn).value(0), hepburn);
    QCOMPARE(table.spellings(kana, RomajiStyle::Kunrei).value(0), kunrei);
}

void TestKanaTable::acceptedSpellings_data()
{
    QTest::addColumn<QString>("kana");
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("accepted");
    // A spelling by parts joins one spelling of each part: ふぁ is hu and la, うぃ is whu and lyi. The
    // refused rows show the limits: sixa would be し with ぁ, not ゃ, and a trailing space is not
    // ignored.
    const struct {
        const char16_t* kana;
        const char* spelling;
        bool accepted;
    } rows[] = {
        { u"し", "ci", true },
        { u"か", "ca", true },
        { u"く", "qu", true },
        { u"ん", "n'", true },
        { u"ん", "xn", true },
        { u"っ", "ltsu", true },
        { u"ゕ", "xca", true },
        { u"ゎ", "lwa", true },
        // A combined unit as its two parts: each part's spellings one after the other.
        { u"しゃ", "silya", true },
        { u"しゃ", "shixya", true },
        { u"しゃ", "cilya", true },
        { u"きゃ", "kilya", true },
        { u"ちぇ", "chixe", true },
        { u"ふぁ", "hula", true },
        { u"ゔぁ", "vuxa", true },
        { u"うぃ", "whulyi", true },
        { u"ねぁ", "nela", true },
        // The input methods give other kana for these.
        { u"ゐ", "wi", false },
        { u"ゑ", "we", false },
        { u"ちゃ", "cyi", false },
        { u"しゃ", "sixa", false },
        { u"きゃ", "kya ", false },
    };
    for (const auto& row : rows) {
        const QString kana = QString::fromUtf16(row.kana);
        QTest::newRow(qPrintable(kana + u' ' + QLatin1String(row.spelling)))
            << kana << QString::fromLatin1(row.spelling) << row.accepted;
    }
}

void TestKanaTable::acceptedSpellings()
{
    QFETCH(QString, kana);
    QFETCH(QString, spelling);
    QFETCH(bool, accepted);
    const KanaTable& table = ShippedKanaTable();
    QCOMPARE(table.spellings(kana, RomajiStyle::Hepburn).contains(spelling), accepted);
    // The same answer is expected in both styles: the style changes the order of the list, not
    // what is accepted.
    QCOMPARE(table.spellings(kana, RomajiStyle::Kunrei).contains(spelling), accepted);
}

// Uses the small table, where し has si, shi and ci, and ゃ has xya and lya. しゃ thus gets its 2
// whole spellings and 3 × 2 made from parts, 8 in all. Within the parts the first kana varies
// slowest.
void TestKanaTable::combinedUnitOrder_data()
{
    QTest::addColumn<RomajiStyle>("style");
    QTest::addColumn<QStringList>("expected");
    // The guide's spelling, the other whole ones, then the parts led by the style's own first part.
    QTest::newRow("Hepburn") << RomajiStyle::Hepburn
                             << QStringList { "sha", "sya", "shixya", "shilya", "sixya", "silya", "cixya", "cilya" };
    // し now leads with its Kunrei guide si, so the si pairs move ahead of the shi pairs; ci stays
    // last in both styles.
    QTest::newRow("Kunrei") << RomajiStyle::Kunrei
                            << QStringList { "sya", "sha", "sixya", "silya", "shixya", "shilya", "cixya", "cilya" };
}

void TestKanaTable::combinedUnitOrder()
{
    QFETCH(RomajiStyle, style);
    QFETCH(QStringList, expected);
    KanaTable table;
    const Outcome parsed = table.parse(SmallTable, QStringLiteral("small"));
    QVERIFY2(parsed.ok(), qPrintable(parsed.errorText));
    QCOMPARE(table.spellings(u"しゃ", style), expected);
    // The row of ねぁ has no list of its own, so ne with xa and la supplies it. The first result
    // equals the guide spelling and is listed once.
    QCOMPARE(table.spellings(u"ねぁ", style), (QStringList { "nexa", "nela" }));
}

// Expected units are in normal form, whatever script or width the reading was written in.
void TestKanaTable::split_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("combined unit") << QStringLiteral("しゃしん") << QStringList { "しゃ", "し", "ん" };
    QTest::newRow("katakana") << QStringLiteral("シャシン") << QStringList { "しゃ", "し", "ん" };
    QTest::newRow("mixed scripts") << QStringLiteral("きっプ") << QStringList { "き", "っ", "ぷ" };
    QTest::newRow("long vowel") << QStringLiteral("ラーメン") << QStringList { "ら", "ー", "め", "ん" };
    // ヴァ becomes the one unit ゔぁ, since a pair in the table is taken before its single kana.
    QTest::newRow("vu") << QStringLiteral("ヴァイオリン") << QStringList { "ゔぁ", "い", "お", "り", "ん" };
    QTest::newRow("small ke") << QStringLiteral("ヶ") << QStringList { "ゖ" };
    // The first two kana make the pair しゃ; the second ゃ has nothing left to join and stands alone.
    QTest::newRow("small after a combined unit") << QStringLiteral("しゃゃ") << QStringList { "しゃ", "ゃ" };
    QTest::newRow("small kana alone") << QStringLiteral("ぁい") << QStringList { "ぁ", "い" };
    // Characters without a unit are kept as pieces, not dropped. 😀 is two UTF-16 units but must
    // stay one piece; cutting it would leave two broken halves.
    QTest::newRow("unknown pieces") << QStringLiteral("a漢😀『") << QStringList { "a", "漢", "😀", "『" };
    QTest::newRow("a sentence") << QStringLiteral("「ＯＫ、ね。」")
                                << QStringList { "「", "o", "k", "、", "ね", "。", "」" };
    // Seven characters give six units, because ｶ and its separate voicing mark become the single
    // kana が.
    QTest::newRow("half-width katakana") << QStringLiteral("ｶﾞｯｺｳ･ｰ")
                                         << QStringList { "が", "っ", "こ", "う", "・", "ー" };
    QTest::newRow("spaces and digits") << QStringLiteral("か　な 10") << QStringList { "か", " ", "な", " ", "1", "0" };
}

void TestKanaTable::split()
{
    QFETCH(QString, reading);
    QFETCH(QStringList, units);
    const KanaTable& table = ShippedKanaTable();
    QCOMPARE(table.split(reading), units);
    // There is one index for each piece, unknown ones included: a漢😀『 gives four, so the two lists
    // can be walked side by side.
    QCOMPARE(table.unitIndices(reading).size(), units.size());
}

// One piece without a unit makes the whole reading unspellable: か😀 fails although か alone would
// pass.
void TestKanaTable::canSpell_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("expected");
    // An empty reading splits into no units and so has nothing unknown, yet the answer must still
    // be false.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("hiragana") << QStringLiteral("かな") << true;
    QTest::newRow("katakana") << QStringLiteral("カナ") << true;
    QTest::newRow("long vowel") << QStringLiteral("ー") << true;
    QTest::newRow("kanji") << QStringLiteral("漢字") << false;
    QTest::newRow("space") << QStringLiteral("か な") << true;
    QTest::newRow("latin") << QStringLiteral("Kana") << true;
    QTest::newRow("full-width latin and digits") << QStringLiteral("ＣＤ２") << true;
    QTest::newRow("marks") << QStringLiteral("「カ・ナ」！？〜") << true;
    // ヷ has no single hiragana to turn into, so it stays katakana, and no row matches it.
    QTest::newRow("katakana va") << QStringLiteral("ヷ") << false;
    QTest::newRow("iteration mark") << QStringLiteral("いすゞ") << false;
    QTest::newRow("marks no key types") << QStringLiteral("『か』…") << false;
    QTest::newRow("emoji") << QStringLiteral("か😀") << false;
}

void TestKanaTable::canSpell()
{
    QFETCH(QString, reading);
    QFETCH(bool, expected);
    QCOMPARE(ShippedKanaTable().canSpell(reading), expected);
}

// Katakana ァ to ヶ and hiragana ぁ to ゖ run in the same order in Unicode, 0x60 apart: ァ is U+30A1
// and ぁ is U+3041. The first case checks both ends of that range.
void TestKanaTable::toHiragana_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first and last") << QStringLiteral("ァヶ") << QStringLiteral("ぁゖ");
    QTest::newRow("vu and small ka") << QStringLiteral("ヴヵ") << QStringLiteral("ゔゕ");
    QTest::newRow("long vowel stays") << QStringLiteral("ラーメン") << QStringLiteral("らーめん");
    // ヷ, ・ and ヽ come after ヶ in the katakana block and must come through unchanged, as must text
    // that is not katakana.
    QTest::newRow("outside the range") << QStringLiteral("ヷ・ヽ漢aあ") << QStringLiteral("ヷ・ヽ漢aあ");
}

void TestKanaTable::toHiragana()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ToHiragana(text), expected);
}

// Goes further than ToHiragana(): width, letter case and separate voicing marks are evened out
// too, so that one table row serves every way of writing a kana.
void TestKanaTable::normalizeReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("katakana") << QStringLiteral("ヴァイオリン") << QStringLiteral("ゔぁいおりん");
    // ﾊ and ﾟ are two characters that must combine into ぱ, so four characters become three.
    QTest::newRow("half-width katakana") << QStringLiteral("ﾊﾟﾝｰ") << QStringLiteral("ぱんー");
    QTest::newRow("full-width marks") << QStringLiteral("！？～，．／［］（）－") << QStringLiteral("!?~,./[]()-");
    // These marks have no ASCII form here and keep their own rows in the table. 〜 stays as it is,
    // while the full-width ～ in the case above becomes an ASCII tilde.
    QTest::newRow("Japanese marks stay") << QStringLiteral("、。・「」〜ー") << QStringLiteral("、。・「」〜ー");
    QTest::newRow("latin in lower case") << QStringLiteral("ＡｂCd") << QStringLiteral("abcd");
    QTest::newRow("digits and spaces") << QStringLiteral("１２　3 4") << QStringLiteral("12 3 4");
    // U+3099 is the combining voicing mark, which follows its kana as a character of its own in
    // decomposed text.
    QTest::newRow("decomposed voicing") << QStringLiteral("か\u3099") << QStringLiteral("が");
}

void TestKanaTable::normalizeReading()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeReading(text), expected);
}

void TestKanaTable::rejectsBadTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString row = QStringLiteral("か\tka\tka\tka ca\n");
    QTest::newRow("no header") << row << QStringLiteral("かな表の見出しが正しくありません: t");
    QTest::newRow("no rows") << Header << QStringLiteral("かな表にかながありません: t");
    QTest::newRow("two columns") << Header + row + QStringLiteral("き\tki\n")
                                 << QStringLiteral("かな表の 3 行目が正しくありません: t");
    QTest::newRow("five columns") << Header + QStringLiteral("# a comment\nき\tki\tki\tki\tx\n")
                                  << QStringLiteral("かな表の 3 行目が正しくありません: t");
    QTest::newRow("upper case") << Header + QStringLiteral("き\tKi\tki\tki\n")
                                << QStringLiteral("かな表の 2 行目が正しくありません: t");
    // A second space would leave an empty spelling between the two real ones.
    QTest::newRow("double space") << Header + QStringLiteral("き\tki\tki\tki  kyi\n")
                                  << QStringLiteral("かな表の 2 行目が正しくありません: t");
    QTest::newRow("katakana row") << Header + QStringLiteral("キ\tki\tki\tki\n")
                                  << QStringLiteral("かな表の 2 行目が正しくありません: t");
    QTest::newRow("three kana") << Header + QStringLiteral("きゃあ\tkyaa\tkyaa\tkyaa\n")
                                << QStringLiteral("かな表の 2 行目が正しくありません: t");
    // The blank line is allowed but counted: header 1, first か 2, blank 3, second か 4.
    QTest::newRow("twice") << Header + row + QStringLiteral("\n") + row
                           << QStringLiteral("かな表の 4 行目が正しくありません: t");
    // A guide spelling must be among the accepted ones. Otherwise the learner would be shown kyi
    // for a unit that takes only ki.
    QTest::newRow("guide not accepted") << Header + row + QStringLiteral("き\tki\tkyi\tki\n")
                                        << QStringLiteral("かな表の 3 行目が正しくありません: t");
    // An empty list is allowed only when the parts can fill it, and this table has no row for き or
    // ゃ.
    QTest::newRow("no spelling at all") << Header + QStringLiteral("きゃ\tkya\tkya\t\n")
                                        << QStringLiteral("かな表の 2 行目が正しくありません: t");
    QTest::newRow("a key no keyboard types")
        << Header + QStringLiteral("＃\t#\t#\t#\n") << QStringLiteral("かな表の 2 行目が正しくありません: t");
    // A row is found by its reading's normal form: a full-width or capital row would never be.
    QTest::newRow("full-width row") << Header + QStringLiteral("！\t!\t!\t!\n")
                                    << QStringLiteral("かな表の 2 行目が正しくありません: t");
    QTest::newRow("capital row") << Header + QStringLiteral("A\ta\ta\ta\n")
                                 << QStringLiteral("かな表の 2 行目が正しくありません: t");
}

void TestKanaTable::rejectsBadTables()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A table that fails to parse stays as it was.
    KanaTable table;
    // Starting from a loaded table gives the last check below something to compare with.
    QVERIFY(table.parse(SmallTable, QStringLiteral("small")).ok());
    const Outcome parsed = table.parse(text, QStringLiteral("t"));
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.errorText, expected);
    // Still the six rows of the small table. Had parsing worked on the live table, the "two
    // columns" case would have left か, the row read before the bad one.
    QCOMPARE(table.size(), 6);
}

void TestKanaTable::loadFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.tsv"));
    KanaTable table;
    Outcome loaded = table.load(path);
    QCOMPARE(loaded.fault, Fault::Missing);
    QCOMPARE(loaded.errorText, QStringLiteral("かな表を読み込めません: ") + path);
    // A folder exists but cannot be read as a file. The load must fail and its message still end
    // with the path; which fault it reports is left open.
    loaded = table.load(dir.path());
    QVERIFY(!loaded.ok());
    QVERIFY(loaded.errorText.endsWith(dir.path()));

    // CR LF line ends, as an editor may leave them, read like LF.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(SmallTable).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
    // Closing writes out the buffered text before load() opens the same path.
    file.close();
    loaded = table.load(path);
    QVERIFY2(loaded.ok(), qPrintable(loaded.errorText));
    // The same object went through two failed loads first, and the count shows that they left
    // nothing behind.
    QCOMPARE(table.size(), 6);
    QCOMPARE(table.spellings(u"しゃ", RomajiStyle::Hepburn).value(0), QStringLiteral("sha"));
}

void TestKanaTable::spaceSign()
{
    // ␣ writes the space in every column, so that the space-separated list can hold it.
    KanaTable table;
    const Outcome parsed = table.parse(Header + QStringLiteral("␣\t␣\t␣\t␣\nね\tne\tne\tne\n"), QStringLiteral("t"));
    QVERIFY2(parsed.ok(), qPrintable(parsed.errorText));
    // Units are numbered in the order of their rows, so index 0 is the ␣ row, stored as a real
    // space.
    QCOMPARE(table.unit(0).kana, QStringLiteral(" "));
    QCOMPARE(table.spellings(u" ", RomajiStyle::Kunrei), QStringList { " " });
    // The full-width space is turned into a plain one before the lookup, so it finds the ␣ row.
    QCOMPARE(table.split(u"ね　ね"), (QStringList { "ね", " ", "ね" }));
}

QTEST_GUILESS_MAIN(TestKanaTable)
#include "tst_kanatable.moc"
