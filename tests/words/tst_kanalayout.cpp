// The kana layout: its table read or refused, a reading turned into keys, the kana a US keyboard lacks.
#include "kanalayout.h"
#include "layoutfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

namespace {
const QString Header = QStringLiteral("key\tx_keycode\tlegend\tkana\tshifted\n");
const QString Marks = QStringLiteral("AD11\t34\t@\t゛\t\nAD12\t35\t[\t゜\t「\n");

// The keys of a reading as the kana on them, units apart: "か゛|っ"; "-" for a reading with no keys.
QString KeysShown(const KanaLayout& layout, QStringView reading)
{
    // No value means the reading cannot be typed. An empty list would print as an empty string
    // instead, so the "-" expected for an empty reading also shows that it is refused rather than
    // turned into no units.
    const std::optional<std::vector<KanaInputUnit>> units = layout.unitsOf(reading);
    if (!units)
        return QStringLiteral("-");
    QStringList shown;
    for (const KanaInputUnit& unit : *units) {
        QString keys;
        // A press is shown by its key's plain kana even under Shift: ⇧つ is the press that types っ.
        // The result of keyAt() is used unchecked, so this holds only while a unit's presses name
        // keys of the same layout.
        for (const KanaKeyPress& press : unit.keys)
            keys += (press.shift ? QStringLiteral("⇧") : QString()) + layout.keyAt(press.code)->kana;
        shown << unit.kana + u'=' + keys;
    }
    return shown.join(u'|');
}
} // namespace

// Lookups and readings are checked against the shipped layout, refusals against small tables built
// from Header, Marks and a row or two. Each _data() slot supplies the rows that Qt Test feeds one
// by one to the slot of the same name.
class TestKanaLayout : public QObject {
    Q_OBJECT

private slots:
    void shippedLayout()
    {
        const KanaLayout& layout = ShippedKanaLayout();
        QCOMPARE(int(layout.keys().size()), 48);
        QCOMPARE(layout.voicedMark(), (KanaKeyPress { 34, false }));
        QCOMPARE(layout.semiVoicedMark(), (KanaKeyPress { 35, false }));
        QCOMPARE(layout.keyAt(132)->kana, QChar(u'ー'));
        QCOMPARE(layout.keyAt(97)->kana, QChar(u'ろ'));
        QVERIFY(!layout.keyAt(65));
        // Codes outside the range a table may hold, below 8 or above 255, must come back as no key
        // as well.
        QVERIFY(!layout.keyAt(-1) && !layout.keyAt(400));
        QCOMPARE(layout.kanaOf({ 19, true }), QChar(u'を'));
        // Shift on a key with no Shift kana types its kana.
        QCOMPARE(layout.kanaOf({ 28, true }), QChar(u'か'));
        QVERIFY(layout.kanaOf({ 65, false }).isNull());
    }

    void unitsOf_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("keys");
        // The expected text is each unit's hiragana, an equals sign and its presses, with units
        // parted by a bar.
        QTest::newRow("plain") << QStringLiteral("かな") << QStringLiteral("か=か|な=な");
        QTest::newRow("voiced") << QStringLiteral("がぎぐげご")
                                << QStringLiteral("が=か゛|ぎ=き゛|ぐ=く゛|げ=け゛|ご=こ゛");
        QTest::newRow("semi-voiced") << QStringLiteral("ぱぴ") << QStringLiteral("ぱ=は゜|ぴ=ひ゜");
        QTest::newRow("vu") << QStringLiteral("ゔ") << QStringLiteral("ゔ=う゛");
        QTest::newRow("katakana as hiragana")
            << QStringLiteral("ガッコウ") << QStringLiteral("が=か゛|っ=⇧つ|こ=こ|う=う");
        QTest::newRow("katakana vu") << QStringLiteral("ヴァ") << QStringLiteral("ゔ=う゛|ぁ=⇧あ");
        QTest::newRow("small kana") << QStringLiteral("ぁぃぅぇぉゃゅょっ")
                                    << QStringLiteral("ぁ=⇧あ|ぃ=⇧い|ぅ=⇧う|ぇ=⇧え|ぉ=⇧お|ゃ=⇧や|ゅ=⇧ゆ|ょ=⇧よ|っ=⇧つ");
        QTest::newRow("wo and the long mark") << QStringLiteral("をー") << QStringLiteral("を=⇧わ|ー=ー");
        QTest::newRow("punctuation") << QStringLiteral("、。・「」")
                                     << QStringLiteral("、=⇧ね|。=⇧る|・=⇧め|「=⇧゜|」=⇧む");
        QTest::newRow("half-width katakana") << QStringLiteral("ｶﾞｯｺｰ") << QStringLiteral("が=か゛|っ=⇧つ|こ=こ|ー=ー");
        // Two characters of input make one unit here, just as the single character が does. With no
        // kana before them, the marks in the next row are units of their own.
        QTest::newRow("spacing mark joins its kana") << QStringLiteral("か゛") << QStringLiteral("が=か゛");
        QTest::newRow("marks alone") << QStringLiteral("゛゜") << QStringLiteral("゛=゛|゜=゜");
        // One character without a key refuses the whole reading: かき く fails for its space although
        // its kana have keys. 𠮷 takes two UTF-16 units, so it also covers input outside the basic
        // plane.
        for (const char16_t* reading :
            { u"ゐ", u"ゑ", u"ゎ", u"ヵ", u"ヶ", u"ゕ", u"ヷ", u"ゝ", u"かき く", u"abc", u"", u"𠮷" })
            QTest::addRow("no key: %s", qPrintable(QString::fromUtf16(reading)))
                << QString::fromUtf16(reading) << QStringLiteral("-");
    }
    void unitsOf()
    {
        QFETCH(QString, reading);
        QFETCH(QString, keys);
        QCOMPARE(KeysShown(ShippedKanaLayout(), reading), keys);
        // canType() has to agree with unitsOf(). The text "-" can stand for a refusal because the
        // text of a unit contains an equals sign.
        QCOMPARE(ShippedKanaLayout().canType(reading), keys != u"-");
    }

    void missingKeys()
    {
        const KanaLayout& layout = ShippedKanaLayout();
        // These are the kana of codes 132 and 97, the same two keys that shippedLayout() looks up.
        QCOMPARE(KanaOnMissingKeys(layout, UsKeyboardMissingCodes),
            QStringList({ QStringLiteral("ー"), QStringLiteral("ろ") }));
        QCOMPARE(MissingKanaNotice(layout),
            QStringLiteral("¥ キーと ろ キーのないキーボード（US 配列など）では「ー」「ろ」を打てません。"));
        // A key is lost with both its kana, so code 12 names あ and its Shift kana ぁ. The aside
        // about US keyboards does not appear for this list.
        QCOMPARE(
            MissingKanaNotice(layout, { 12 }), QStringLiteral("あ キーのないキーボードでは「あ」「ぁ」を打てません。"));
        QVERIFY(MissingKanaNotice(layout, {}).isEmpty());
        // Code 65 has no key in the layout, so its absence costs no kana.
        QVERIFY(KanaOnMissingKeys(layout, { 65 }).isEmpty());
    }

    void rejectsBadTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString row = QStringLiteral("AD05\t28\tt\tか\t\n");
        const auto at
            = [](int line) { return QStringLiteral("かな配列の表の %1 行目が正しくありません: t").arg(line); };
        QTest::newRow("no header") << row + Marks << QStringLiteral("かな配列の表の見出しが正しくありません: t");
        QTest::newRow("no keys") << Header << QStringLiteral("かな配列の表にキーがありません: t");
        // The row itself is good. The table is refused as a whole, so the message names no line.
        QTest::newRow("no voicing marks")
            << Header + row << QStringLiteral("かな配列の表に ゛ と ゜ のキーがありません: t");
        QTest::newRow("four columns") << Header + Marks + QStringLiteral("AD05\t28\tt\tか\n") << at(4);
        QTest::newRow("six columns") << Header + Marks + QStringLiteral("AD05\t28\tt\tか\t\tx\n") << at(4);
        QTest::newRow("code not a number")
            << Header + QStringLiteral("# c\n") + Marks + QStringLiteral("AD05\tt\tt\tか\t\n") << at(5);
        // 7 and 256 lie just outside the X keycodes, which run from 8 to 255.
        QTest::newRow("code too small") << Header + Marks + QStringLiteral("AD05\t7\tt\tか\t\n") << at(4);
        QTest::newRow("code too large") << Header + Marks + QStringLiteral("AD05\t256\tt\tか\t\n") << at(4);
        QTest::newRow("code twice") << Header + Marks + QStringLiteral("AD05\t34\tt\tか\t\n") << at(4);
        QTest::newRow("name twice") << Header + Marks + QStringLiteral("AD11\t28\tt\tか\t\n") << at(4);
        QTest::newRow("name in lower case") << Header + Marks + QStringLiteral("ad05\t28\tt\tか\t\n") << at(4);
        QTest::newRow("no legend") << Header + Marks + QStringLiteral("AD05\t28\t\tか\t\n") << at(4);
        QTest::newRow("two kana on a key") << Header + Marks + QStringLiteral("AD05\t28\tt\tかが\t\n") << at(4);
        QTest::newRow("no kana") << Header + Marks + QStringLiteral("AD05\t28\tt\t\t\n") << at(4);
        QTest::newRow("a space as kana") << Header + Marks + QStringLiteral("AD05\t28\tt\t \t\n") << at(4);
        QTest::newRow("kana on two keys") << Header + Marks + row + QStringLiteral("AD06\t29\ty\tか\t\n") << at(5);
        // A kana may stand on one key only, counting both columns: か is plain on AD05, so AD06 may
        // not have it under Shift.
        QTest::newRow("Shift kana on another key")
            << Header + Marks + row + QStringLiteral("AD06\t29\ty\tん\tか\n") << at(5);
        QTest::newRow("Shift kana as the kana") << Header + Marks + QStringLiteral("AD05\t28\tt\tか\tか\n") << at(4);
    }
    void rejectsBadTables()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        KanaLayout layout;
        const Outcome parsed = layout.parse(text, QStringLiteral("t"));
        QVERIFY(!parsed.ok());
        QCOMPARE(parsed.errorText, expected);
    }

    void loadFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.tsv"));
        KanaLayout loaded;
        // The folder exists but the file does not yet. The same path is written further down, and
        // the same object must then load it despite the earlier failure.
        Outcome read = loaded.load(path);
        QCOMPARE(read.fault, Fault::Missing);
        QCOMPARE(read.errorText, QStringLiteral("かな配列の表を読み込めません: ") + path);

        // CR LF line ends, as an editor may leave them, read like LF.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString(Header + Marks + QStringLiteral("AD05\t28\tt\tか\t\n"))
                       .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                       .toUtf8());
        // Closing flushes what QFile still buffers; without it load() could read a short file.
        file.close();
        read = loaded.load(path);
        QVERIFY2(read.ok(), qPrintable(read.errorText));
        const KanaLayout* const layout = &loaded;
        QCOMPARE(int(layout->keys().size()), 3);
        QCOMPARE(KeysShown(*layout, u"が「"), QStringLiteral("が=か゛|「=⇧゜"));
        // The row of code 28 ends in an empty column. A CR left on the line would end up there, so
        // the null Shift kana shows that it was taken off.
        QVERIFY(layout->keyAt(35)->shifted == u'「' && layout->keyAt(28)->shifted.isNull());
    }
};

QTEST_GUILESS_MAIN(TestKanaLayout)
#include "tst_kanalayout.moc"
