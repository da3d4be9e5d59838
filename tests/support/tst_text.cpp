// Tests of text widths in half-width cells and padding.
#include "text.h"

#include <QTest>

using namespace keyflow;

// Checks how wide a text is in half-width cells and how it is cut or filled to a given width.
// AnsiByteLen counts one cell for a half-width character and two for a full-width one, and
// PadToWidth must give texts that measure exactly the width asked for, so one test uses the first
// function to check the second. IsDigitsOnly is tested apart from them and accepts nothing but the
// ASCII digits.
class TestText : public QObject {
    Q_OBJECT
private slots:
    void ansiByteLen_data();
    void ansiByteLen();
    void ansiByteLenStopsAtItsRange();
    void padToWidth_data();
    void padToWidth();
    void padToWidthIsAlwaysExactlyWide();
    void isDigitsOnly_data();
    void isDigitsOnly();
};

void TestText::ansiByteLen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii drill") << QStringLiteral("A-Z") << 3;
    QTest::newRow("kanji") << QStringLiteral("秒") << 2;
    QTest::newRow("full-width space") << QStringLiteral("　") << 2;
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳ") << 3;
    // The voiced mark is a character of its own in half-width katakana, so the pair takes 1 + 1
    // cells.
    QTest::newRow("half-width voiced mark") << QStringLiteral("ｶﾞ") << 2;
    QTest::newRow("hiragana and full-width digit") << QStringLiteral("あ１") << 4;
    // A-Z is 3, the five full-width characters 10, the full-width space 2, the plain space 1, the
    // digits 2 and the last kanji 2: 20 in all.
    QTest::newRow("mixed column") << QStringLiteral("A-Zの最短記録　 12秒") << 20;
    QTest::newRow("backslash and tilde") << QStringLiteral("\\~") << 2;
    // Windows' code page 932 maps the yen sign onto the backslash byte.
    QTest::newRow("yen sign") << QStringLiteral("¥") << 1;
    // A character that the code page lacks counts as two cells, here 2 + 2.
    QTest::newRow("not in the code page") << QStringLiteral("é€") << 4;
    // The emoji is two UTF-16 units but counts 2 as a whole, so the sum is 1 + 2 + 1; counting
    // each half as an unknown character would give 6.
    QTest::newRow("outside the BMP") << QStringLiteral("a😀b") << 4;
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << 4;
}

void TestText::ansiByteLen()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(int(AnsiByteLen(text)), bytes);
    // The second call is answered from the remembered widths and must agree.
    QCOMPARE(int(AnsiByteLen(text)), bytes);
}

void TestText::ansiByteLenStopsAtItsRange()
{
    QCOMPARE(AnsiByteLen(QString(32767, u'a')), qint16(32767));
    // 20000 full-width characters need 40000 cells, more than a qint16 holds. The count stops at
    // 32767, where a plain conversion would wrap round to -25536.
    QCOMPARE(AnsiByteLen(QString(20000, u'秒')), qint16(32767));
}

void TestText::padToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rightAlign");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty to 0") << QString() << 0 << true << QString();
    QTest::newRow("empty to 3 right") << QString() << 3 << true << QStringLiteral("   ");
    QTest::newRow("empty to 3 left") << QString() << 3 << false << QStringLiteral("   ");
    QTest::newRow("12 right") << QStringLiteral("12") << 4 << true << QStringLiteral("  12");
    QTest::newRow("12 left") << QStringLiteral("12") << 4 << false << QStringLiteral("12  ");
    QTest::newRow("cut") << QStringLiteral("ABCDE") << 3 << false << QStringLiteral("ABC");
    // Right alignment only decides where the spaces go; a text that is too long loses its end
    // either way.
    QTest::newRow("cut right") << QStringLiteral("ABCDE") << 3 << true << QStringLiteral("ABC");
    QTest::newRow("exact") << QStringLiteral("ab") << 2 << true << QStringLiteral("ab");
    // A second full-width character would reach cell 4, so one is kept and the cell left over
    // becomes a space, placed on the side that the alignment fills.
    QTest::newRow("full-width crossing right") << QStringLiteral("秒秒秒") << 3 << true << QStringLiteral(" 秒");
    QTest::newRow("full-width crossing left") << QStringLiteral("秒秒秒") << 3 << false << QStringLiteral("秒 ");
    QTest::newRow("only full-width char crossing") << QStringLiteral("秒") << 1 << false << QStringLiteral(" ");
    // The kanji would need cells 2 and 3, so it is dropped whole and a space takes its place in
    // front of the A.
    QTest::newRow("after a half-width char") << QStringLiteral("A秒") << 2 << true << QStringLiteral(" A");
    QTest::newRow("full-width padded") << QStringLiteral("秒") << 5 << true << QStringLiteral("   秒");
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳ") << 2 << false << QStringLiteral("ｱｲ");
    // A character outside the BMP is cut whole, never leaving half a surrogate pair.
    QTest::newRow("pair crossing") << QStringLiteral("a😀b") << 2 << false << QStringLiteral("a ");
    QTest::newRow("pair kept") << QStringLiteral("a😀b") << 3 << false << QStringLiteral("a😀");
    QTest::newRow("negative width") << QStringLiteral("abc") << -1 << true << QString();
}

void TestText::padToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, rightAlign);
    QFETCH(QString, expected);
    QCOMPARE(PadToWidth(text, width, rightAlign), expected);
}

// The first check measures with size(), since AnsiByteLen stops at 32767 and could not confirm
// 40000; for "x" and spaces, characters and cells are the same number.
void TestText::padToWidthIsAlwaysExactlyWide()
{
    // Widths beyond the 16-bit count must still end: the padding may not wait on a capped count.
    QCOMPARE(PadToWidth(QStringLiteral("x"), 40000, false).size(), 40000);
    // This text is 14 cells wide, so the widths from 0 to 20 cover cutting, the exact fit and
    // padding. Some cuts fall inside a full-width character: at width 4 the first two characters
    // take 3 cells, the next would need 2, and a space must fill the fourth.
    const QString mixed = QStringLiteral("第1回ｶﾀｶﾅ　Aあ");
    for (int width = 0; width <= 20; ++width) {
        for (const bool right : { false, true })
            QCOMPARE(int(AnsiByteLen(PadToWidth(mixed, width, right))), width);
    }
}

void TestText::isDigitsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    // An empty text has no wrong character, yet it is no number, so it needs its own answer.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("minus") << QStringLiteral("-1") << false;
    QTest::newRow("plus") << QStringLiteral("+1") << false;
    QTest::newRow("leading space") << QStringLiteral(" 1") << false;
    QTest::newRow("trailing space") << QStringLiteral("1 ") << false;
    QTest::newRow("decimal") << QStringLiteral("1.5") << false;
    // Unicode counts this as a digit and QChar::isDigit() accepts it, so the test must be for the
    // range 0 to 9 itself.
    QTest::newRow("full-width digit") << QStringLiteral("１") << false;
    // The slash and the colon are the direct neighbours of 0 and 9 in ASCII, so these two rows
    // catch a range that is one too wide at either end.
    QTest::newRow("just below 0") << QStringLiteral("/") << false;
    QTest::newRow("just above 9") << QStringLiteral(":") << false;
    QTest::newRow("letter after digits") << QStringLiteral("12a") << false;
    QTest::newRow("zero") << QStringLiteral("0") << true;
    QTest::newRow("leading zeros") << QStringLiteral("007") << true;
    QTest::newRow("all digits") << QStringLiteral("0123456789") << true;
}

void TestText::isDigitsOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsDigitsOnly(text), expected);
}

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
