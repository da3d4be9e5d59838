// The keyboard picture's keys by X key code: marked, pushed and released, the key a guide character
// asks for with its Shift, and the kana captions of kana input, legible and gone again without a trace.
#include "fontsets.h"
#include "kanacap.h"
#include "kanacaptions.h"
#include "kanalayout.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "words/layoutfixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QColor White(255, 255, 255);

QColor Background(QWidget* key)
{
    return key->palette().color(qobject_cast<QLineEdit*>(key) ? QPalette::Base : QPalette::Window);
}

bool Marked(QWidget* key)
{
    return Background(key) == White && (!qobject_cast<QLineEdit*>(key) || key->font().bold());
}

// The names of the picture's keys marked as the next one.
QStringList MarkedKeys(KeyboardPicture& picture)
{
    QStringList names;
    for (int code = 0; code < 256; ++code) {
        if (QWidget* key = picture.keyAt(code); key && Marked(key))
            names << key->objectName();
    }
    return names;
}

QImage Grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestKeyboardPicture : public QObject {
    Q_OBJECT

private slots:
    void keysByCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        const struct {
            int code;
            const char* name;
        } rows[] = { { 24, "txtKey_16" }, { 38, "txtKey_0" }, { 58, "txtKey_12" }, { 10, "txtOther_10" },
            { 19, "txtOther_19" }, { 20, "txtOther_20" }, { 21, "txtOther_21" }, { 132, "txtOther_22" },
            { 34, "txtOther_0" }, { 35, "txtOther_1" }, { 47, "txtOther_2" }, { 48, "txtOther_3" },
            { 51, "txtOther_4" }, { 59, "txtOther_5" }, { 60, "txtOther_6" }, { 61, "txtOther_7" },
            { 97, "txtOther_8" }, { 50, "txtOther_28" }, { 62, "txtOther_38" }, { 65, "Shape1" }, { 36, "txtOther_9" },
            { 23, "txtOther_30" }, { 22, "txtOther_37" }, { 9, "txtOther_39" } };
        for (const auto& row : rows)
            QTest::addRow("%d %s", row.code, row.name) << row.code << QString::fromLatin1(row.name);
    }
    void keysByCode()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QWidget parent;
        KeyboardPicture picture(&parent);
        QWidget* key = picture.keyAt(code);
        QVERIFY(key);
        QCOMPARE(key->objectName(), name);
        const QPoint rest = key->pos();
        const QColor resting = Background(key);

        picture.markKey(code, White, true);
        QVERIFY(Marked(key));
        picture.pushKeyAt(code);
        QCOMPARE(key->pos(), rest + QPoint(0, PressOffset));
        picture.pushKeyAt(code); // an auto-repeat
        QCOMPARE(key->pos(), rest + QPoint(0, PressOffset));
        picture.releaseKeyAt(code);
        QCOMPARE(key->pos(), rest);
        picture.unmarkKey(code);
        QCOMPARE(Background(key), resting);
        QVERIFY(!key->font().bold());

        picture.pushKeyAt(code);
        picture.releaseAllKeys();
        QCOMPARE(key->pos(), rest);
    }

    // Every key of the kana layout is on the picture; codes it has no key for are ignored.
    void everyKanaKeyIsDrawn()
    {
        QWidget parent;
        KeyboardPicture picture(&parent);
        for (const KanaLayoutKey& key : ShippedKanaLayout().keys())
            QVERIFY2(picture.keyAt(key.code), qPrintable(key.name));
        for (const int code : { 0, 67, 255, -1, 256 }) {
            QVERIFY(!picture.keyAt(code));
            picture.markKey(code, White, true);
            picture.pushKeyAt(code);
            picture.markNextKey(code, true);
        }
        QVERIFY(MarkedKeys(picture).isEmpty());
    }

    // What the romaji guide may ask for, and the keys marked for it on a JIS keyboard: Shift on the
    // other hand's side where the character needs it.
    void guideCharacters_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<QStringList>("marked");
        const struct {
            char c;
            const char* key;
            const char* shift; // the Shift box, or null
        } rows[] = { { 'a', "txtKey_0", nullptr }, { 'p', "txtKey_15", nullptr }, { '-', "txtOther_20", nullptr },
            { '\'', "txtOther_16", "txtOther_28" }, { '!', "txtOther_10", "txtOther_38" },
            { '?', "txtOther_7", "txtOther_28" }, { '~', "txtOther_21", "txtOther_28" }, { '[', "txtOther_1", nullptr },
            { ']', "txtOther_4", nullptr }, { ',', "txtOther_5", nullptr }, { '.', "txtOther_6", nullptr },
            { '/', "txtOther_7", nullptr }, { '0', "txtOther_19", nullptr }, { '1', "txtOther_10", nullptr },
            { '5', "txtOther_14", nullptr }, { '6', "txtOther_15", nullptr }, { ' ', "Shape1", nullptr },
            { 'T', "txtKey_19", "txtOther_38" }, { 'Y', "txtKey_24", "txtOther_28" } };
        for (const auto& row : rows) {
            QStringList marked { QString::fromLatin1(row.key) };
            if (row.shift)
                marked << QString::fromLatin1(row.shift);
            marked.sort();
            QTest::addRow("%c", row.c) << QChar(row.c) << marked;
        }
    }
    void guideCharacters()
    {
        QFETCH(QChar, character);
        QFETCH(QStringList, marked);
        QWidget parent;
        KeyboardPicture picture(&parent);
        const std::optional<JisKey> key = JisKeyFor(character);
        QVERIFY(key);
        // A key marked before is cleared: only the new next key stays marked.
        picture.markNextKey(XKey::Return, true);
        picture.markNextKey(key->code, key->shift);
        QStringList shown = MarkedKeys(picture);
        shown.sort();
        QCOMPARE(shown, marked);
        picture.markNextKey(0, false);
        QVERIFY(MarkedKeys(picture).isEmpty());
    }

    void noKeyForCharacter()
    {
        for (const QChar c : QStringLiteral("\tーé\n"))
            QVERIFY(!JisKeyFor(c));
    }

    // An event's key: where it is when the platform says so (the ¥ and ろ keys both type a
    // backslash under Linux's Japanese layout), else the JIS key its Qt key stands for.
    void eventKeys()
    {
        const QKeyEvent yen(QEvent::KeyPress, Qt::Key_Backslash, Qt::NoModifier, 132, 0, 0);
        QCOMPARE(PictureKeyCode(yen, true), 132);
        QCOMPARE(PictureKeyCode(yen, false), XKey::Ro);
        const QKeyEvent rightShift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 62, 0, 0);
        QCOMPARE(PictureKeyCode(rightShift, true), XKey::RightShift);
        QCOMPARE(PictureKeyCode(rightShift, false), XKey::LeftShift);
        const QKeyEvent apostrophe(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ShiftModifier, QStringLiteral("'"));
        QCOMPARE(PictureKeyCode(apostrophe, true), 16);
        QCOMPARE(JisKeyCodeForQtKey(Qt::Key_7), 16);
        QCOMPARE(JisKeyCodeForQtKey(Qt::Key_Q), 24);
        QCOMPARE(JisKeyCodeForQtKey(Qt::Key_yen), XKey::Yen);
        QCOMPARE(JisKeyCodeForQtKey(Qt::Key_F1), 0);
    }

    void kanaCaptions()
    {
        QWidget parent;
        parent.resize(1024, 640);
        auto* picture = new KeyboardPicture(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QImage legends = Grabbed(picture);
        QVERIFY(!picture->showsKana());
        QVERIFY(!picture->kanaCap(28));

        picture->setKanaCaptions(KanaCaptions(ShippedKanaLayout()));
        QVERIFY(picture->showsKana());
        for (const KanaLayoutKey& key : ShippedKanaLayout().keys()) {
            KanaCap* cap = picture->kanaCap(key.code);
            QVERIFY2(cap && cap->isVisible(), qPrintable(key.name));
            QCOMPARE(cap->parentWidget(), picture->keyAt(key.code));
            QCOMPARE(cap->kana(), QString(key.kana));
            QCOMPARE(cap->shifted(), key.shifted.isNull() ? QString() : QString(key.shifted));
        }
        // The box keeps its legend as its text; only the kana are drawn.
        QCOMPARE(picture->letterBox(19)->text(), QStringLiteral("T"));
        QCOMPARE(picture->letterBox(19)->palette().color(QPalette::Text).alpha(), 0);
        QVERIFY(!picture->kanaCap(XKey::Return) && !picture->kanaCap(XKey::Space));
        QVERIFY(Grabbed(picture) != legends);

        // The next key as ever, its caption bold; a Shift kana marks the other hand's Shift.
        const std::optional<KanaKeyPress> small = ShippedKanaLayout().pressFor(u'ぁ');
        picture->markNextKey(small->code, small->shift);
        QVERIFY(Marked(picture->keyAt(small->code)) && Marked(picture->keyAt(XKey::RightShift)));
        QVERIFY(picture->keyAt(small->code)->font().bold());
        picture->pushKeyAt(small->code);
        QCOMPARE(picture->kanaCap(small->code)->mapTo(picture, QPoint()), picture->keyAt(small->code)->pos());

        // Back to the legends with nothing marked or pushed: the picture as it was, to the pixel.
        picture->setKanaCaptions({});
        picture->markNextKey(0, false);
        picture->releaseAllKeys();
        QVERIFY(!picture->showsKana() && !picture->kanaCap(small->code));
        QCOMPARE(picture->letterBox(19)->palette().color(QPalette::Text).alpha(), 255);
        QVERIFY(Grabbed(picture) == legends);
    }

    // Every kana inside its box, clear of the frame, the Shift kana clear of the kana, in plain and
    // in bold type, under each Japanese font set the program may meet.
    void captionsFit()
    {
        QWidget parent;
        KeyboardPicture picture(&parent);
        picture.setKanaCaptions(KanaCaptions(ShippedKanaLayout()));
        const QString set = childFontSet().isEmpty() ? QStringLiteral("this machine's fonts") : childFontSet();
        for (const bool bold : { false, true }) {
            for (const KanaLayoutKey& key : ShippedKanaLayout().keys()) {
                picture.markKey(key.code, White, bold);
                const KanaCap* cap = picture.kanaCap(key.code);
                const QRect inside = cap->rect().adjusted(3, 3, -3, -3);
                const QString what = QStringLiteral("%1 %2 (%3)").arg(key.name, QString(key.kana), set);
                QVERIFY2(!cap->kanaInk().isEmpty() && inside.contains(cap->kanaInk()), qPrintable(what));
                if (!key.shifted.isNull()) {
                    QVERIFY2(inside.contains(cap->shiftedInk()), qPrintable(what));
                    QVERIFY2(!cap->shiftedInk().intersects(cap->kanaInk()), qPrintable(what));
                    // Legible: the Shift kana at least 10 pixels high where it is a full-size kana.
                    if (key.shifted == u'「' || key.shifted == u'を')
                        QVERIFY2(cap->shiftedInk().height() >= 10, qPrintable(what));
                }
                // A kana 16 pixels tall or wide at least, the voicing marks apart.
                if (!QStringLiteral("゛゜").contains(key.kana))
                    QVERIFY2(std::max(cap->kanaInk().width(), cap->kanaInk().height()) >= 16, qPrintable(what));
            }
        }
    }
    void captionsFitUnderFontSet_data()
    {
        QTest::addColumn<QString>("set");
        QTest::newRow("ipa") << QStringLiteral("ipa");
        QTest::newRow("noto") << QStringLiteral("noto");
    }
    void captionsFitUnderFontSet()
    {
        QFETCH(QString, set);
        runUnderFontSet(set, { QStringLiteral("captionsFit") });
    }
};

QTEST_MAIN(TestKeyboardPicture)
#include "tst_keyboardpicture.moc"
