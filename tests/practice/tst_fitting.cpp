// The typed letters, the result, the yen key and the buttons' captions are painted whole, whichever of
// the Japanese fonts (or none) is installed: each check runs under the machine's fonts and again in a child process
// under each font set.
#include "fontsets.h"
#include "practicewindow.h"

#include "drill.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The columns of an image that hold ink: pixels clearly darker than the background.
struct Ink {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

Ink inkOf(const QImage& image, const QRect& area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) >= 100)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// The text as the font draws it with nothing in the way.
Ink freeInk(const QFont& font, const QString& text, const QColor& background)
{
    const QFontMetricsF metrics(font);
    QImage image(static_cast<int>(metrics.horizontalAdvance(text)) + 40, static_cast<int>(metrics.height()) + 40,
        QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 20 + metrics.ascent()), text);
    painter.end();
    return inkOf(image, image.rect());
}

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_fitting : public QObject {
    Q_OBJECT
private:
    PracticeFixture f;

    void typeAtoZ(frmKF* w, double seconds)
    {
        child<QPushButton>(w, QStringLiteral("cmdAZ"))->click();
        f.clock.set(QDate(2024, 5, 7), 36000);
        typeKey(w, Qt::Key_A);
        f.clock.set(QDate(2024, 5, 7), 36000 + seconds);
        typeLetters(w, "BCDEFGHIJKLMNOPQRSTUVWXYZ");
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(f.openDatabase());
    }

    void init() { f.reset(); }

    void fontsInForce()
    {
        if (childFontSet().isEmpty())
            QSKIP("runs in the children under a font set");
        QString why;
        QVERIFY2(fontsAreThoseOf(childFontSet(), why), qPrintable(why));
    }

    // Every letter of an A-Z run shows in the box as designed, 229 pixels wide, and none is cut.
    void allLettersShow()
    {
        auto w = f.makeWindow();
        typeAtoZ(w.get(), 12);
        auto* input = child<QLabel>(w.get(), QStringLiteral("lblInput"));
        QCOMPARE(input->text(), Alphabet);
        QCOMPARE(input->geometry(), QRect(336, 184, 229, 23));
        QVERIFY(input->font().pointSizeF() <= 13.5);
        const QRect inner = input->contentsRect();
        const qreal advance = QFontMetricsF(input->font()).horizontalAdvance(Alphabet);
        QVERIFY2(std::max(input->indent(), 0) + advance <= inner.width(),
            qPrintable(QStringLiteral("%1 + %2 in %3").arg(input->indent()).arg(advance).arg(inner.width())));

        // What is painted inside the border: the whole run, as wide and as tall as the font draws it,
        // with room to spare on the right.
        const Ink painted = inkOf(grabbed(input), inner);
        const Ink whole = freeInk(input->font(), Alphabet, QColor(255, 255, 128));
        QVERIFY2(qAbs(painted.width() - whole.width()) <= 1,
            qPrintable(QStringLiteral("painted %1, whole %2").arg(painted.width()).arg(whole.width())));
        QVERIFY2(qAbs(painted.height() - whole.height()) <= 1,
            qPrintable(QStringLiteral("painted %1, whole %2").arg(painted.height()).arg(whole.height())));
        QVERIFY(painted.right < inner.right());
    }

    // Each result text of a finished run is painted whole, within the window.
    void resultShowsWhole_data()
    {
        QTest::addColumn<double>("seconds");
        for (int s : { 0, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 100 })
            QTest::addRow("%d s", s) << double(s);
    }
    void resultShowsWhole()
    {
        QFETCH(double, seconds);
        auto w = f.makeWindow();
        typeAtoZ(w.get(), seconds);
        auto* result = child<QLabel>(w.get(), QStringLiteral("lblResult"));
        const int s = int(seconds);
        QCOMPARE(result->text(), ResultText(s) + GradeFor(s));
        QCOMPARE(result->pos(), QPoint(572, 188));
        QVERIFY(result->geometry().right() < w->width());
        QVERIFY(QFontMetricsF(result->font()).horizontalAdvance(result->text()) <= result->contentsRect().width());

        const Ink painted = inkOf(grabbed(result), result->rect());
        const Ink whole = freeInk(result->font(), result->text(), QColor(192, 192, 192));
        QVERIFY2(qAbs(painted.width() - whole.width()) <= 1,
            qPrintable(QStringLiteral("painted %1, whole %2").arg(painted.width()).arg(whole.width())));
        QVERIFY2(qAbs(painted.height() - whole.height()) <= 1,
            qPrintable(QStringLiteral("painted %1, whole %2").arg(painted.height()).arg(whole.height())));
    }

    // The key right of "^" is the yen key of a Japanese keyboard: what it shows looks like the yen
    // sign in the keyboard's font, never like a backslash.
    void yenKey()
    {
        auto w = f.makeWindow();
        auto* key = child<QLineEdit>(w.get(), QStringLiteral("txtOther_22"));
        // The yen sign itself, whatever the font.
        QCOMPARE(key->text(), QString(QChar(0x00A5)));
        QLineEdit yen(QString(QChar(0x00A5)), w.get());
        yen.setGeometry(key->geometry().translated(0, 400));
        yen.setFont(key->font());
        yen.setPalette(key->palette());
        yen.setAlignment(key->alignment());
        yen.setEnabled(false);
        yen.show();
        // The share of inked cells that the two signs have in common, each scaled to its own extent:
        // a yen sign drawn narrower than another is still a yen sign.
        const auto shape = [](QWidget* widget) {
            const QImage image = grabbed(widget);
            const Ink ink = inkOf(image, image.rect().adjusted(4, 4, -4, -4));
            QImage sign = image.copy(ink.left, ink.top, std::max(ink.width(), 1), std::max(ink.height(), 1))
                              .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QList<bool> cells;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    cells.append(ink.width() > 0 && qGray(sign.pixel(x, y)) < 150);
            return cells;
        };
        const QList<bool> shown = shape(key);
        const QList<bool> reference = shape(&yen);
        int both = 0;
        int either = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            both += shown[i] && reference[i];
            either += shown[i] || reference[i];
        }
        QVERIFY(either > 0);
        const double likeYen = double(both) / either;
        const QString figures
            = QStringLiteral("text %1, %2 of the ink as the yen sign's").arg(key->text()).arg(likeYen);
        QVERIFY2(likeYen >= 0.6, qPrintable(figures));
    }

    // Every caption of the window's buttons stands inside the button's bevel, clear of its edges.
    void buttonCaptionsFit_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
            { "cmdAP", "cmdQZ", "cmdAZ", "cmdDemo", "cmdCancel", "cmdRomaji", "cmdOpenFfmRecord", "cmdEnd" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void buttonCaptionsFit()
    {
        QFETCH(QString, name);
        auto w = f.makeWindow();
        auto* button = child<QPushButton>(w.get(), name);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Inside the frame, with the margin the style sets around a button's caption.
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const qreal caption = QFontMetricsF(button->font()).horizontalAdvance(QString(button->text()).remove(u'&'));
        QVERIFY2(caption + margin <= room.width(),
            qPrintable(QStringLiteral("%1: caption %2 and margin %3 in %4 of %5")
                           .arg(button->text())
                           .arg(caption)
                           .arg(margin)
                           .arg(room.width())
                           .arg(button->width())));
    }

    void underFontSet_data()
    {
        QTest::addColumn<QString>("set");
        for (const FontSet& set : fontSets())
            QTest::newRow(qPrintable(set.name)) << set.name;
    }
    void underFontSet()
    {
        QFETCH(QString, set);
        runUnderFontSet(set,
            { QStringLiteral("fontsInForce"), QStringLiteral("allLettersShow"), QStringLiteral("resultShowsWhole"),
                QStringLiteral("yenKey"), QStringLiteral("buttonCaptionsFit") });
    }
};

QTEST_MAIN(tst_fitting)
#include "tst_fitting.moc"
