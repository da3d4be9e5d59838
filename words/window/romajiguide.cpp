// The romaji window's guide line: typed keys, keys still to type, and the letter just missed.
#include "romajiguide.h"

namespace keyflow {

namespace {
    QString Span(const QString& text, const QColor& colour, bool underlined = false)
    {
        if (text.isEmpty())
            return QString();
        return QStringLiteral("<span style=\"color:%1%2\">%3</span>")
            .arg(colour.name(), underlined ? QStringLiteral("; text-decoration:underline") : QString(),
                text.toHtmlEscaped());
    }
} // namespace

QString RomajiGuideHtml(const QString& typed, const QString& rest, bool missShown)
{
    QString html = Span(typed, GuideTypedColor);
    if (missShown && !rest.isEmpty())
        return html + Span(rest.left(1), GuideMissColor, true) + Span(rest.mid(1), GuideRestColor);
    return html + Span(rest, GuideRestColor);
}

} // namespace keyflow
