// The choice of the installed Japanese font families for the windows' designed fonts.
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

bool JapaneseFontInstalled()
{
    // FixedSys is no Japanese font, and the families that replace it are those of the Gothic.
    for (const FontRole role : { FontRole::Gothic, FontRole::PGothic }) {
        for (const QString& family : candidates(role)) {
            if (!QFontDatabase::styles(family).isEmpty())
                return true;
        }
    }
    return false;
}

QString NoJapaneseFontText()
{
    // Short lines, so that a message box shows each as it stands.
    return QStringLiteral("日本語のフォントがありません。\n"
                          "日本語の文字を表示できません。\n"
                          "fonts-ipafont-gothic をインストールしてください。\n\n"
                          "No Japanese font is installed,\n"
                          "so the Japanese texts show as boxes.\n"
                          "Install the Debian package fonts-ipafont-gothic\n"
                          "(or fonts-noto-cjk) and start Keyflow again:\n\n"
                          "    sudo apt install fonts-ipafont-gothic");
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
