#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>

#include <optional>

namespace keyflow {

namespace {
    QStringList candidates(FontRole role)
    {
        switch (role) {
        case FontRole::Gothic:
            return { QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                QStringLiteral("Noto Sans Mono CJK JP") };
        case FontRole::FixedSys:
            return { QStringLiteral("FixedSys"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP") };
        case FontRole::PGothic:
            break;
        }
        return { QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") };
    }

    // The glyph's outline scaled to fill a small square: the shape of the sign, whatever its width.
    std::optional<QImage> glyphShape(const QRawFont& font, quint32 glyph)
    {
        constexpr int Side = 24;
        const QPainterPath outline = font.pathForGlyph(glyph);
        const QRectF bounds = outline.boundingRect();
        if (glyph == 0 || bounds.width() <= 0 || bounds.height() <= 0)
            return std::nullopt;
        QImage image(Side, Side, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(Side / bounds.width(), Side / bounds.height());
        painter.translate(-bounds.topLeft());
        painter.fillPath(outline, Qt::black);
        painter.end();
        return image;
    }
} // namespace

QString FontFamily(FontRole role)
{
    const QStringList wanted = candidates(role);
    for (const QString& family : wanted) {
        // Asking for one family's styles looks up that family alone; listing every family would
        // read the details of all installed fonts first.
        if (!QFontDatabase::styles(family).isEmpty())
            return family;
    }
    // Nothing of the list is installed: let the font matcher pick the nearest family.
    return wanted.first();
}

QFont JapaneseFont(FontRole role, double pointSize, bool bold)
{
    static const QString families[3]
        = { FontFamily(FontRole::Gothic), FontFamily(FontRole::PGothic), FontFamily(FontRole::FixedSys) };
    QFont font(families[static_cast<int>(role)]);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(role == FontRole::PGothic ? QFont::SansSerif : QFont::Monospace);
    return font;
}

QFont FitToWidth(QFont font, const QString& text, double width)
{
    // Three quarters of a point is a pixel at 96 dots per inch.
    constexpr double Step = 0.75;
    constexpr double Smallest = 6;
    while (font.pointSizeF() - Step >= Smallest && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - Step);
    return font;
}

bool DrawsBackslashAsYen(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    const QList<quint32> backslash = raw.glyphIndexesForString(QStringLiteral("\\"));
    const QList<quint32> yen = raw.glyphIndexesForString(QString(QChar(0x00A5)));
    if (backslash.size() != 1 || yen.size() != 1 || backslash[0] == 0)
        return false;
    if (backslash[0] == yen[0])
        return true;
    // Japanese fonts give the backslash a yen glyph of its own, often narrower than the yen sign's:
    // the two are compared as shapes, each scaled to its own extent.
    const std::optional<QImage> a = glyphShape(raw, backslash[0]);
    const std::optional<QImage> b = glyphShape(raw, yen[0]);
    if (!a || !b)
        return false;
    int both = 0;
    int either = 0;
    for (int y = 0; y < a->height(); ++y) {
        const uchar* lineA = a->constScanLine(y);
        const uchar* lineB = b->constScanLine(y);
        for (int x = 0; x < a->width(); ++x) {
            const bool inkA = lineA[x] < 128;
            const bool inkB = lineB[x] < 128;
            both += inkA && inkB;
            either += inkA || inkB;
        }
    }
    return either > 0 && both >= 0.6 * either;
}

} // namespace keyflow
