// The readings of sentences: which words are typed as written, long sentences in pieces, the words of
// a line the learner changed, and readings typed over others.
#include "fakereader.h"
#include "kanafixture.h"
#include "kanatable.h"
#include "textchars.h"
#include "textreadings.h"

#include <QTest>

using namespace keyflow;
using keyflow::test::LexiconReader;

// Checks how a sentence becomes words with readings, how those words are grouped into pieces to
// type, and how a reading the learner edited is spread back over the words. Word lists are written
// as one line of text: Words() parses it into input for SentencePieces, and Listed() prints what
// ReadWords and WordsOfLine return, so a failure shows readable text. A LexiconReader built from a
// short word list plays the dictionary. The last slots test typed readings, first by rows and then
// against the shipped kana table.
Q_DECLARE_METATYPE(QList<keyflow::TextWord>)

namespace {
// Words written "surface:reading", an unread one "surface:?".
QList<TextWord> Words(const QString& listed)
{
    QList<TextWord> words;
    for (const QString& item : listed.split(u'|')) {
        // Splitting at the last colon leaves a surface free to hold a colon itself. It cannot hold
        // a |, which separates the words.
        const qsizetype at = item.lastIndexOf(u':');
        const QString reading = item.mid(at + 1);
        // An unread word carries its surface as its reading, so joining the readings of a line
        // gives the kanji back: 今日は鬱です becomes きょうは鬱です.
        words.append(reading == u'?' ? TextWord { item.left(at), item.left(at), true }
                                     : TextWord { item.left(at), reading, false });
    }
    return words;
}

QString Listed(const QList<TextWord>& words)
{
    QStringList items;
    for (const TextWord& word : words)
        items << word.surface + u':' + (word.unread ? QStringLiteral("?") : word.reading);
    return items.join(u'|');
}
} // namespace

class TestTextReadings : public QObject {
    Q_OBJECT

private slots:
    void readWords_data();
    void readWords();
    void pieces_data();
    void pieces();
    void wordsOfLine_data();
    void wordsOfLine();
    void typedReadings_data();
    void typedReadings();
    void typedAsTheTableSpells();
};

void TestTextReadings::readWords_data()
{
    QTest::addColumn<QStringList>("lexicon");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("words");
    const QStringList lexicon = LexiconReader::DefaultLexicon();
    QTest::newRow("dictionary readings") << lexicon << QStringLiteral("今日は雨です。")
                                         << QStringLiteral("今日:きょう|は:は|雨:あめ|です:です|。:。");
    QTest::newRow("unknown kanji unread, kept as written")
        << lexicon << QStringLiteral("鬱は雨") << QStringLiteral("鬱:?|は:は|雨:あめ");
    // Unknown kana fall apart into one word per character. Only the reading turns into hiragana;
    // the surface keeps ヌ.
    QTest::newRow("unknown kana typed as written, katakana as hiragana")
        << lexicon << QStringLiteral("ぴえんヌ") << QStringLiteral("ぴ:ぴ|え:え|ん:ん|ヌ:ぬ");
    // Spaces come out as words of their own, so the surfaces still add up to the sentence.
    QTest::newRow("digits and latin as themselves, spelled-out reading or none")
        << lexicon << QStringLiteral("ABC 2024 iPhone") << QStringLiteral("ABC:ABC| : |2024:2024| : |iPhone:iPhone");
    // The lexicon gives 『 itself as the reading, yet 「 is expected: the rule for punctuation wins
    // over the dictionary.
    QTest::newRow("punctuation as the input method gives it")
        << QStringList { QStringLiteral("『=『") } << QStringLiteral("『!?~-/,.[]")
        << QStringLiteral("『:「|!:！|?:？|~:～|-:ー|/:・|,:、|.:。|[:「|]:」");
    // A - in place of the reading marks a word that the lexicon knows but cannot read.
    QTest::newRow("a dictionary word without a reading is unread")
        << QStringList { QStringLiteral("某=-") } << QStringLiteral("某") << QStringLiteral("某:?");
}

void TestTextReadings::readWords()
{
    QFETCH(QStringList, lexicon);
    QFETCH(QString, sentence);
    QFETCH(QString, words);
    LexiconReader reader(lexicon);
    QCOMPARE(Listed(ReadWords(reader, sentence)), words);
}

void TestTextReadings::pieces_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("readings");
    // Twenty kana, so the lengths below are easy to add up. The surfaces are single letters, which
    // shows that a piece is measured by its reading.
    const QString clause20 = QStringLiteral("あいうえおかきくけこさしすせそたちつてと");
    QTest::newRow("short, whole, spaces at the ends dropped")
        << QStringLiteral(" : |雨:あめ| : ") << QStringList { QStringLiteral("あめ") };
    // Three clauses of 21: the first two make a piece of 42, a third would pass 60.
    QTest::newRow("long, cut after 、") << QStringLiteral("A:%1|、:、|B:%1|、:、|C:%1|、:、|D:%1。").arg(clause20)
                                        << QStringList { clause20 + u'、' + clause20 + u'、',
                                               clause20 + u'、' + clause20 + u'。' };
    // 80 kana pass the limit of 60, but a piece is cut only after a 、, so the length gives way.
    QTest::newRow("long without a 、 stays whole")
        << QStringLiteral("A:%1|B:%1|C:%1|D:%1").arg(clause20) << QStringList { clause20.repeated(4) };
    // 60 kana and 1、000 make 65, past the limit, and the only 、 stands between digits, so nothing
    // is cut.
    QTest::newRow("a comma inside a number is no cut")
        << QStringLiteral("A:%1|B:%1|C:%1|1:1|,:、|000:000").arg(clause20)
        << QStringList { clause20.repeated(3) + QStringLiteral("1、000") };
    QTest::newRow("a space after the cut goes with neither piece")
        << QStringLiteral("A:%1|B:%1|,:、| : |C:%1|D:%1").arg(clause20)
        << QStringList { clause20.repeated(2) + u'、', clause20.repeated(2) };
}

void TestTextReadings::pieces()
{
    QFETCH(QString, words);
    QFETCH(QStringList, readings);
    const QList<TextWord> list = Words(words);
    const QList<Word> pieces = SentencePieces(list);
    QStringList got;
    QString surfaces;
    for (const Word& piece : pieces) {
        got << piece.reading;
        surfaces += piece.surface;
    }
    QCOMPARE(got, readings);
    QString whole;
    for (const TextWord& word : list)
        whole += word.surface;
    // A space next to a cut belongs to no piece, so spaces are taken out of both sides. What is
    // left must match exactly, which shows that no word was lost, doubled or moved.
    whole.remove(u' ');
    QCOMPARE(surfaces.remove(u' '), whole);
}

void TestTextReadings::wordsOfLine_data()
{
    QTest::addColumn<bool>("withReader");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("words");
    const QString sentence = QStringLiteral("今日は鬱です");
    QTest::newRow("as the reader made it")
        << true << sentence << QStringLiteral("きょうは鬱です") << QStringLiteral("今日:きょう|は:は|鬱:?|です:です");
    // The readings on both sides still match, so the part between them, うつ, can only belong to 鬱.
    QTest::newRow("the unread word given a reading") << true << sentence << QStringLiteral("きょうはうつです")
                                                     << QStringLiteral("今日:きょう|は:は|鬱:うつ|です:です");
    QTest::newRow("the first word changed") << true << sentence << QStringLiteral("こんにちは鬱です")
                                            << QStringLiteral("今日:こんにち|は:は|鬱:?|です:です");
    // 今日 and 鬱 have both changed, so the words from the first change to the last become one, は
    // included. です still matches at the end and stays apart.
    QTest::newRow("two words apart changed, one with all between")
        << true << sentence << QStringLiteral("けふはうつです") << QStringLiteral("今日は鬱:けふはうつ|です:です");
    QTest::newRow("a reading longer at its end")
        << true << QStringLiteral("雨です") << QStringLiteral("あめですね") << QStringLiteral("雨:あめ|です:ですね");
    // The word turns unread, but its joined reading has to stay empty and not fall back to 雨, as
    // the last check in wordsOfLine() requires.
    QTest::newRow("a reading cut to nothing") << true << QStringLiteral("雨") << QString() << QStringLiteral("雨:?");
    QTest::newRow("no reader: the line as one word")
        << false << sentence << QStringLiteral("きょうはうつです") << QStringLiteral("今日は鬱です:きょうはうつです");
}

void TestTextReadings::wordsOfLine()
{
    QFETCH(bool, withReader);
    QFETCH(QString, surface);
    QFETCH(QString, reading);
    QFETCH(QString, words);
    LexiconReader reader;
    const QList<TextWord> found = WordsOfLine(withReader ? &reader : nullptr, Word { surface, reading });
    QCOMPARE(Listed(found), words);
    // However the line was divided, the readings must join to exactly what was typed.
    QCOMPARE(JoinReading(found), reading);
}

void TestTextReadings::typedReadings_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<bool>("typeable");
    QTest::newRow("katakana, full-width punctuation") << QStringLiteral(" ウツ！ ") << QStringLiteral("うつ！") << true;
    QTest::newRow("full-width digits, ASCII punctuation")
        << QStringLiteral("１０じ,ね.") << QStringLiteral("10じ、ね。") << true;
    // Three characters become two: ﾂ and its voiced mark join before the katakana turns into
    // hiragana.
    QTest::newRow("half-width katakana") << QStringLiteral("ｳﾂﾞ") << QStringLiteral("うづ") << true;
    // Cleaning leaves what it cannot convert in place; it is IsTypedReading that refuses the
    // kanji.
    QTest::newRow("a kanji left") << QStringLiteral("鬱です") << QStringLiteral("鬱です") << false;
    QTest::newRow("a symbol without a key") << QStringLiteral("うつ★") << QStringLiteral("うつ★") << false;
    QTest::newRow("empty") << QString() << QString() << false;
}

void TestTextReadings::typedReadings()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalized);
    QFETCH(bool, typeable);
    QCOMPARE(CleanReading(typed), normalized);
    QCOMPARE(IsTypedReading(CleanReading(typed)), typeable);
}

// What a text keeps as typed as written, the kana table can spell: the text and the judge agree on
// which characters have a key.
void TestTextReadings::typedAsTheTableSpells()
{
    QStringList unspelled;
    // Runs over the code points that fit one UTF-16 unit, from the space up. The counter must be
    // wider than 16 bits, or it would wrap before reaching 0x10000 and the loop would not end.
    for (char32_t c = 0x20; c < 0x10000; ++c) {
        if (!IsKanaCharacter(c) && !IsLiteral(c))
            continue;
        const QString reading = LiteralReading(QString::fromUcs4(&c, 1));
        QVERIFY(IsTypedReading(reading));
        if (!ShippedKanaTable().canSpell(reading))
            unspelled << QString::fromUcs4(&c, 1);
    }
    // The characters were gathered, not checked one by one, so a failure lists all that the table
    // cannot spell.
    QCOMPARE(unspelled.join(u' '), QString());
}

QTEST_GUILESS_MAIN(TestTextReadings)
#include "tst_textreadings.moc"
