#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>

#include <optional>
#include <vector>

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

    // Whether each cell of a small square grid, laid over the glyph's outline scaled to fill it, has
    // its centre inside the outline: the shape of the sign, whatever its width. The outline is only
    // asked, never painted, so that no raster engine (and none of its threads) is started for it.
    constexpr int ShapeSide = 24;
    std::optional<std::vector<bool>> glyphShape(const QRawFont& font, quint32 glyph)
    {
        const QPainterPath outline = font.pathForGlyph(glyph);
        const QRectF bounds = outline.boundingRect();
        if (glyph == 0 || bounds.width() <= 0 || bounds.height() <= 0)
            return std::nullopt;
        std::vector<bool> ink(static_cast<size_t>(ShapeSide * ShapeSide));
        for (int y = 0; y < ShapeSide; ++y) {
            for (int x = 0; x < ShapeSide; ++x) {
                const QPointF centre(bounds.left() + (x + 0.5) * bounds.width() / ShapeSide,
                    bounds.top() + (y + 0.5) * bounds.height() / ShapeSide);
                ink[static_cast<size_t>(y) * ShapeSide + static_cast<size_t>(x)] = outline.contains(centre);
            }
        }
        return ink;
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
    const std::optional<std::vector<bool>> a = glyphShape(raw, backslash[0]);
    const std::optional<std::vector<bool>> b = glyphShape(raw, yen[0]);
    if (!a || !b)
        return false;
    int both = 0;
    int either = 0;
    for (size_t i = 0; i < a->size(); ++i) {
        both += (*a)[i] && (*b)[i];
        either += (*a)[i] || (*b)[i];
    }
    return either > 0 && both >= 0.6 * either;
}

} // namespace keyflow
