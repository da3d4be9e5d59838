// Where a text is typed from and what its drills and tests take of it, and the timed test's texts.
#include "kanafixture.h"
#include "textdrill.h"
#include "timedtest.h"

#include <QTest>

using namespace keyflow;

namespace {
// Lines "surface=reading"; a reading with a kanji left in it is a line still without its reading.
QList<Word> Lines(const QStringList& lines)
{
    QList<Word> words;
    for (const QString& line : lines)
        words.append(Word { line.section(u'=', 0, 0), line.section(u'=', 1) });
    return words;
}

const QStringList Text { QStringLiteral("雨。=あめ。"), QStringLiteral("某。=某。"), QStringLiteral("風。=かぜ。"),
    QStringLiteral("雪。=ゆき。"), QStringLiteral("雨。=あめ。") };
} // namespace

class TestTextDrill : public QObject {
    Q_OBJECT

private slots:
    void placeKeptAndRead_data();
    void placeKeptAndRead();
    void resumeLine_data();
    void resumeLine();
    void stretches_data();
    void stretches();
    void placeAfterGoesRound();
    void testLengths();
    void countdown_data();
    void countdown();
    void resultOverTheWholeTime();
};

void TestTextDrill::placeKeptAndRead_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("surface");
    QTest::newRow("a place") << QStringLiteral("12\t雪が降る。") << 12 << QStringLiteral("雪が降る。");
    QTest::newRow("a surface with a tab") << QStringLiteral("3\ta\tb") << 3 << QStringLiteral("a\tb");
    QTest::newRow("a line alone") << QStringLiteral("4") << 4 << QString();
    QTest::newRow("nothing") << QString() << 0 << QString();
    QTest::newRow("no number") << QStringLiteral("x\t雨") << 0 << QString();
    QTest::newRow("below the start") << QStringLiteral("-2\t雨") << 0 << QString();
}

void TestTextDrill::placeKeptAndRead()
{
    QFETCH(QString, value);
    QFETCH(int, line);
    QFETCH(QString, surface);
    const TextPlace place = ParseTextPlace(value);
    QCOMPARE(place, (TextPlace { line, surface }));
    QCOMPARE(ParseTextPlace(FormatTextPlace(place)), place);
    QCOMPARE(TextPlaceSetting(QStringLiteral("日記.txt")), QStringLiteral("romaji.text.日記.txt"));
}

void TestTextDrill::resumeLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<int>("resumed");
    QTest::newRow("where it was") << 2 << QStringLiteral("風。") << 2;
    // Lines were added before it, or taken out: the sentence is found where it now is.
    QTest::newRow("moved on") << 0 << QStringLiteral("雪。") << 3;
    QTest::newRow("moved back") << 4 << QStringLiteral("風。") << 2;
    // A sentence the text has twice: the one nearest to where the learner was.
    QTest::newRow("twice, the later") << 3 << QStringLiteral("雨。") << 4;
    QTest::newRow("twice, the earlier") << 1 << QStringLiteral("雨。") << 0;
    QTest::newRow("the sentence gone") << 3 << QStringLiteral("霧。") << 3;
    QTest::newRow("the text shorter") << 9 << QStringLiteral("霧。") << 0;
    QTest::newRow("no surface kept") << 1 << QString() << 1;
}

void TestTextDrill::resumeLine()
{
    QFETCH(int, line);
    QFETCH(QString, surface);
    QFETCH(int, resumed);
    QCOMPARE(ResumeLine(Lines(Text), TextPlace { line, surface }), resumed);
}

void TestTextDrill::stretches_data()
{
    QTest::addColumn<bool>("round");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("indices");
    // The line without its reading is left out; a drill stops at the text's end, a test goes round.
    QTest::newRow("drill from the start") << false << 0 << 10 << QList<int> { 0, 2, 3, 4 };
    QTest::newRow("drill of two") << false << 1 << 2 << QList<int> { 2, 3 };
    QTest::newRow("drill at the end") << false << 4 << 10 << QList<int> { 4 };
    QTest::newRow("drill past the end") << false << 5 << 10 << QList<int> {};
    QTest::newRow("test goes round") << true << 3 << 6 << QList<int> { 3, 4, 0, 2, 3, 4 };
    QTest::newRow("test past the end starts again") << true << 7 << 2 << QList<int> { 0, 2 };
}

void TestTextDrill::stretches()
{
    QFETCH(bool, round);
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QList<int>, indices);
    const QList<Word> lines = Lines(Text);
    const LineTest typable = [](const Word& line) { return IsTypableLine(line, ShippedKanaTable()); };
    const TextStretch stretch
        = round ? RoundFrom(lines, from, count, typable) : StretchFrom(lines, from, count, typable);
    QCOMPARE(stretch.indices, indices);
    QCOMPARE(stretch.lines.size(), indices.size());
    for (qsizetype i = 0; i < indices.size(); ++i)
        QCOMPARE(stretch.lines[i], lines[indices[i]]);
    // A text with no line that can be typed gives a test nothing, rather than going round for ever.
    QVERIFY(RoundFrom(Lines({ QStringLiteral("某=某") }), 0, 3, typable).lines.isEmpty());
    QVERIFY(RoundFrom({}, 0, 3, typable).lines.isEmpty());
}

void TestTextDrill::placeAfterGoesRound()
{
    const QList<Word> lines = Lines(Text);
    QCOMPARE(PlaceAfter(lines, 1), (TextPlace { 2, QStringLiteral("風。") }));
    QCOMPARE(PlaceAfter(lines, 4), (TextPlace { 0, QStringLiteral("雨。") }));
    QCOMPARE(PlaceAfter({}, 0), TextPlace {});
}

void TestTextDrill::testLengths()
{
    QStringList names;
    for (const int seconds : TestLengths)
        names << TestLengthName(seconds);
    QCOMPARE(names, QStringList({ "なし", "1分", "3分", "5分", "10分" }));
    QCOMPARE(ParseTestLength(u"300"), 300);
    // A length the window does not offer is no test.
    QCOMPARE(ParseTestLength(u"120"), 0);
    QCOMPARE(ParseTestLength(u"abc"), 0);
    QCOMPARE(ParseTestLength(u""), 0);
}

void TestTextDrill::countdown_data()
{
    QTest::addColumn<qint64>("remainingMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << qint64(600000) << QStringLiteral("残り 10:00");
    QTest::newRow("a moment gone") << qint64(179999) << QStringLiteral("残り 3:00");
    QTest::newRow("a minute and a bit") << qint64(60001) << QStringLiteral("残り 1:01");
    QTest::newRow("the last moment") << qint64(1) << QStringLiteral("残り 0:01");
    QTest::newRow("up") << qint64(0) << QStringLiteral("残り 0:00");
    QTest::newRow("past") << qint64(-500) << QStringLiteral("残り 0:00");
}

void TestTextDrill::countdown()
{
    QFETCH(qint64, remainingMs);
    QFETCH(QString, text);
    QCOMPARE(CountdownText(remainingMs), text);
}

// Kana and keys per minute over the test's length, whatever the last key's time; the keys per
// minute count the right keys only.
void TestTextDrill::resultOverTheWholeTime()
{
    RomajiResult result;
    result.ms = 175000;
    result.kana = 450;
    result.keys = 1000;
    result.misses = 100;
    QCOMPARE(TestResultText(result, 180),
        QStringLiteral("3分のテスト　150かな/分　300キー/分　正確さ 90.0%\nミスしたかなはありません。"));
    result.weakest = QStringList { QStringLiteral("しゃ"), QStringLiteral("っ") };
    QCOMPARE(TestResultText(result, 180).section(u'\n', 1), QStringLiteral("苦手なかな: しゃ、っ"));
}

QTEST_APPLESS_MAIN(TestTextDrill)
#include "tst_textdrill.moc"
