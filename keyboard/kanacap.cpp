// The kana captions a box of the keyboard picture shows in kana input.
#include "kanacap.h"

#include "fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace keyflow {

namespace {
    // In pixels of a 57-pixel box: the kana larger than a letter key's letter, its Shift kana a
    // little smaller, both clear of the box's frame; the voicing marks, small glyphs in a corner of
    // their square, twice as large, as a keycap prints them.
    constexpr int KanaPixels = 24;
    constexpr int MarkPixels = 48;
    // How much heavier a bold mark's outline is drawn, in pixels.
    constexpr qreal MarkStroke = 1.2;
    constexpr int ShiftedPixels = 19;
    constexpr int Margin = 4;
    // Where the middle of each kana's ink is: the same on every key, so that a row's kana stand on
    // one line, below the Shift kana's where a key has one.
    constexpr int KanaMiddle = 36;
    constexpr int ShiftedMiddle = 13;

    QFont pixelFont(int pixels, bool bold)
    {
        QFont font = JapaneseFont(FontRole::Gothic, 12, bold);
        font.setPixelSize(pixels);
        return font;
    }

    bool isVoicingMark(const QString& kana)
    {
        return kana == u"゛" || kana == u"゜";
    }

    // The ink of a text drawn at the origin, from the glyphs' outlines: the font's metrics give the
    // whole em square for some glyphs (゛, ー). Kept, as a caption is drawn again and again.
    QRect inkBounds(const QFont& font, const QString& text)
    {
        static QHash<QString, QRect> known;
        const QString key = font.key() + u'\x1f' + text;
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
        QPainterPath path;
        path.addText(0, 0, font, text);
        const QRect ink = path.boundingRect().toAlignedRect();
        known.insert(key, ink);
        return ink;
    }
} // namespace

KanaCap::KanaCap(QWidget* box, const QColor& color)
    : QWidget(box)
    , m_color(color)
{
    setObjectName(QStringLiteral("kanaCap"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(box->rect());
}

void KanaCap::setKana(const QString& kana, const QString& shifted)
{
    m_kana = kana;
    m_shifted = shifted;
    m_laid = {};
    update();
}

QFont KanaCap::kanaFont(bool bold)
{
    static const QFont plain = pixelFont(KanaPixels, false);
    static const QFont heavy = pixelFont(KanaPixels, true);
    return bold ? heavy : plain;
}

QFont KanaCap::shiftedFont(bool bold)
{
    static const QFont plain = pixelFont(ShiftedPixels, false);
    static const QFont heavy = pixelFont(ShiftedPixels, true);
    return bold ? heavy : plain;
}

QFont KanaCap::mainFont() const
{
    // A mark is drawn heavier by a stroke of its own (paintEvent): the font's bold runs its two
    // small strokes together.
    static const QFont mark = pixelFont(MarkPixels, false);
    if (isVoicingMark(m_kana))
        return mark;
    return kanaFont(bold());
}

bool KanaCap::bold() const
{
    return parentWidget()->font().bold();
}

// A kana stands where a full kana's ink (あ) has its middle at the height given, whatever ascent its
// font reports: fonts differ widely there around the same glyphs. A voicing mark has its own ink
// centred instead.
QPoint KanaCap::kanaOrigin(const QFont& font) const
{
    if (isVoicingMark(m_kana)) {
        const QRect own = inkBounds(font, m_kana);
        return QPoint(width() / 2 - (own.left() + own.width() / 2), KanaMiddle - (own.top() + own.height() / 2));
    }
    const QRect full = inkBounds(font, QStringLiteral("あ"));
    return QPoint(
        (width() - QFontMetrics(font).horizontalAdvance(m_kana)) / 2, KanaMiddle - (full.top() + full.height() / 2));
}

// The Shift kana's own ink at the top right, small kana and the punctuation's marks alike.
QPoint KanaCap::shiftedOrigin(const QFont& font) const
{
    const QRect own = inkBounds(font, m_shifted);
    return QPoint(width() - Margin - (own.left() + own.width()), ShiftedMiddle - (own.top() + own.height() / 2));
}

QRect KanaCap::kanaInk() const
{
    if (m_kana.isEmpty())
        return QRect();
    const QFont font = mainFont();
    return inkBounds(font, m_kana).translated(kanaOrigin(font));
}

QRect KanaCap::shiftedInk() const
{
    if (m_shifted.isEmpty())
        return QRect();
    const QFont font = shiftedFont(bold());
    return inkBounds(font, m_shifted).translated(shiftedOrigin(font));
}

// Laid out the first time it is painted in the weight: a key marked as the next and back again is
// painted again and again, its text never shaped again.
const KanaCap::Laid& KanaCap::laid(bool heavy) const
{
    Laid& laid = m_laid[heavy ? 1 : 0];
    if (laid.ready)
        return laid;
    laid.ready = true;
    const auto prepare = [](QStaticText& text, const QString& kana, const QFont& font) {
        text.setText(kana);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font);
    };
    if (!m_shifted.isEmpty()) {
        const QFont font = shiftedFont(heavy);
        laid.shiftedAt = shiftedOrigin(font) - QPoint(0, QFontMetrics(font).ascent());
        prepare(laid.shifted, m_shifted, font);
    }
    const QFont font = mainFont();
    if (heavy && isVoicingMark(m_kana)) {
        laid.mark.addText(kanaOrigin(font), font, m_kana);
        return laid;
    }
    laid.kanaAt = kanaOrigin(font) - QPoint(0, QFontMetrics(font).ascent());
    prepare(laid.kana, m_kana, font);
    return laid;
}

void KanaCap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const bool heavy = bold();
    const Laid& drawn = laid(heavy);
    if (!m_shifted.isEmpty()) {
        painter.setFont(shiftedFont(heavy));
        painter.drawStaticText(drawn.shiftedAt, drawn.shifted);
    }
    if (!drawn.mark.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(drawn.mark, m_color);
        painter.strokePath(drawn.mark, QPen(m_color, MarkStroke));
        return;
    }
    painter.setFont(mainFont());
    painter.drawStaticText(drawn.kanaAt, drawn.kana);
}

} // namespace keyflow
