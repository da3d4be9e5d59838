#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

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

} // namespace keyflow
