// The drill display's line: where it stands, what changed, and painting only that.
#include "drillline.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLine>

#include <algorithm>

namespace keyflow {

namespace {
    // Pixels a glyph may reach beyond its advance (an italic tail, a kana's stroke).
    constexpr int Overhang = 2;
    // The width over which a line that goes on beyond an edge fades into the background there.
    constexpr int Fade = 24;
} // namespace

// The result is how far the text is shifted left. A text that fits is centred by a negative
// scroll: 200 pixels in a view of 300 give -50, which paints it 50 from the left edge.
int LineScroll(int textWidth, int viewWidth, int focusLeft, int focusRight, int current)
{
    if (textWidth <= viewWidth)
        return -((viewWidth - textWidth) / 2);
    const int furthest = textWidth - viewWidth;
    const int quarter = viewWidth / 4;
    // The scroll may come from an earlier text or width, even a negative one from centring, so it
    // is brought into range first.
    int scroll = std::clamp(current, 0, furthest);
    // The line stays still until the focus enters the last quarter or lies left of the view, then
    // jumps to put it a quarter in. Text 1000, view 400, scroll 0: a focus at 310 to 330 passes
    // 300, so the scroll becomes 210.
    if (focusRight > scroll + viewWidth - quarter || focusLeft < scroll)
        scroll = focusLeft - quarter;
    return std::clamp(scroll, 0, furthest);
}

// A character is unchanged if it is the same and on the same side of the done mark. For "かな" going
// from 0 done to 1, the first character changes its side and the second does not, so the span is 0
// to 1. Equal input gives an empty span.
CharacterSpan ChangedCharacters(QStringView before, int doneBefore, QStringView after, int doneAfter)
{
    const auto same
        = [&](qsizetype i, qsizetype j) { return before[i] == after[j] && (i < doneBefore) == (j < doneAfter); };
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype first = 0;
    while (first < shorter && same(first, first))
        ++first;
    // Where the lengths differ, the span runs to the end of the longer text, as everything after
    // the change may have moved. Callers must cut it to the text they use it on.
    qsizetype end = std::max(before.size(), after.size());
    // Where the texts are as long, what follows the change stands where it stood.
    if (before.size() == after.size()) {
        while (end > first && same(end - 1, end - 1))
            --end;
    }
    return CharacterSpan { int(first), int(end) };
}

QString ShownReading(const QString& reading, const QStringList& units)
{
    QString joined = units.join(QString());
    // Only the lengths are compared. Either way the result is as long as the joined units, so a
    // position counted over their characters fits the shown text.
    return reading.size() == joined.size() ? reading : joined;
}

int SurfaceFocus(int length, int done, int count)
{
    // Scales the done part to the surface, rounded to nearest: length 5 with 3 of 7 done gives (15
    // + 3) / 7 = 2. All done gives the full length; the 64-bit product cannot overflow.
    return count <= 0 ? 0 : int((qint64(length) * done + count / 2) / count);
}

DrillLine::DrillLine(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent draws no background of its own, so Qt has to clear the area before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_layout.setCacheEnabled(true);
    // Laying out even the empty text gives m_x its one entry, which the position methods index
    // before any setLine.
    layOut();
}

void DrillLine::setColours(const QColor& done, const QColor& rest)
{
    if (done == m_doneColour && rest == m_restColour)
        return;
    m_doneColour = done;
    m_restColour = rest;
    update();
}

void DrillLine::setMissed(bool missed)
{
    if (missed == m_missed)
        return;
    m_missed = missed;
    // With the whole text done there is no character to mark, and nothing to repaint.
    if (m_done < m_text.size())
        update(span(m_done, m_done + 1));
}

// Gives the pieces with the same colours and underline that paintEvent sets through its format
// ranges; a change to one has to be made in the other.
QList<DrillLine::Run> DrillLine::runs() const
{
    QList<Run> runs;
    const auto add = [&runs](const QString& text, const QColor& colour, bool underlined) {
        if (!text.isEmpty())
            runs.append(Run { text, colour, underlined });
    };
    add(m_text.left(m_done), m_doneColour, false);
    const bool missShown = m_missed && m_done < m_text.size();
    if (missShown)
        add(m_text.mid(m_done, 1), m_missColour, true);
    add(m_text.mid(m_done + (missShown ? 1 : 0)), m_restColour, false);
    return runs;
}

void DrillLine::setLine(const QString& text, int done, int focus)
{
    done = std::clamp(done, 0, int(text.size()));
    // A negative focus means the done position. The focus may equal the text's length, which
    // stands for the end of the line.
    focus = std::clamp(focus < 0 ? done : focus, 0, int(text.size()));
    if (text == m_text && done == m_done && focus == m_focus)
        return;
    // The missed character is the one after the done part: where that moves, it shows no longer.
    if (m_missed && (done != m_done || text != m_text)) {
        // Called while m_done and m_text are still the old ones, so that the repaint covers the
        // character that was marked.
        setMissed(false);
    }
    const QString before = m_text;
    const int scrollBefore = m_scroll;
    const CharacterSpan changed = ChangedCharacters(before, m_done, text, done);
    // Where the changed characters stood, taken while the old text is still laid out.
    const QRect oldSpan = span(changed.first, std::min(changed.end, int(before.size())));
    m_text = text;
    m_done = done;
    m_focus = focus;
    if (text != before)
        layOut();
    // This needs the new m_x and m_focus, so it comes after the layout.
    m_scroll = scrollFor(m_scroll);
    // A changed scroll moves every character, so the span alone would not be enough.
    if (m_scroll != scrollBefore) {
        update();
        return;
    }
    if (changed.first == changed.end)
        return;
    // The old place is repainted to clear it and the new one to draw it; the two differ where
    // character widths do.
    update(oldSpan.united(span(changed.first, std::min(changed.end, int(m_text.size())))));
}

int DrillLine::characterLeft(int index) const
{
    return m_x[std::clamp<qsizetype>(index, 0, m_x.size() - 1)] - m_scroll;
}

int DrillLine::characterRight(int index) const
{
    return m_x[std::clamp<qsizetype>(index + 1, 0, m_x.size() - 1)] - m_scroll;
}

// With the focus at the text's end both edges are the last entry of m_x, so the focus has no
// width.
int DrillLine::scrollFor(int current) const
{
    return LineScroll(
        textWidth(), width(), m_x[m_focus], m_x[std::min<qsizetype>(m_focus + 1, m_text.size())], current);
}

QRect DrillLine::span(int first, int end) const
{
    if (end <= first || m_x.isEmpty())
        return {};
    // Every character of the span, and to the widget's end where the span reaches the text's end.
    const int left = characterLeft(first) - Overhang;
    const int right = end >= m_text.size() ? width() : characterLeft(end) + Overhang;
    return QRect(QPoint(left, 0), QPoint(right, height() - 1));
}

// Rebuilds the single line and m_x, the unscrolled left edge of each character plus one last entry
// for the text's end. It has to run after each change of text or font, before anything reads a
// position.
void DrillLine::layOut()
{
    m_layout.setText(m_text);
    m_layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e7);
    m_layout.endLayout();
    m_x.resize(m_text.size() + 1);
    for (qsizetype i = 0; i <= m_text.size(); ++i)
        m_x[i] = line.isValid() ? qRound(line.cursorToX(int(i))) : 0;
    // The drawn width can be a little more than the last cursor position; the end entry takes the
    // larger, so the scroll can reach the whole text.
    if (line.isValid())
        m_x.back() = std::max(m_x.back(), qCeil(line.naturalTextWidth()));
}

void DrillLine::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No update() is needed, as Qt repaints the widget when its size changes.
    m_scroll = scrollFor(m_scroll);
}

void DrillLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        layOut();
        m_scroll = scrollFor(m_scroll);
        update();
    }
}

void DrillLine::paintEvent(QPaintEvent* event)
{
    if (m_text.isEmpty() || m_layout.lineCount() == 0)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.setPen(m_restColour);
    const QTextLine line = m_layout.lineAt(0);
    // A negative scroll turns into a shift to the right here, which is what centres a short line.
    const QPointF origin(-m_scroll, (height() - line.height()) / 2.0);
    // Characters outside these ranges keep the painter's pen, the colour of the rest.
    QList<QTextLayout::FormatRange> formats;
    if (m_done > 0) {
        QTextLayout::FormatRange done;
        done.start = 0;
        done.length = m_done;
        done.format.setForeground(m_doneColour);
        formats.append(done);
    }
    if (m_missed && m_done < m_text.size()) {
        QTextLayout::FormatRange miss;
        miss.start = m_done;
        miss.length = 1;
        miss.format.setForeground(m_missColour);
        miss.format.setFontUnderline(true);
        formats.append(miss);
    }
    m_layout.draw(&painter, origin, formats);
    // Where the text goes on beyond an edge, it fades there: the learner sees that there is more.
    const QColor background = palette().color(backgroundRole());
    // The same colour with no opacity, so that across the fade only the opacity changes.
    QColor clear = background;
    clear.setAlpha(0);
    // A centred line has a scroll of 0 or less and so gets no fade. The fades come after the text
    // because they cover it.
    if (m_scroll > 0) {
        QLinearGradient fade(0, 0, Fade, 0);
        fade.setColorAt(0, background);
        fade.setColorAt(1, clear);
        painter.fillRect(QRect(0, 0, Fade, height()), fade);
    }
    // Text 1000 wide in a view of 400 fades on the right until the scroll reaches 600, where its
    // end is in view.
    if (textWidth() - m_scroll > width()) {
        QLinearGradient fade(width() - Fade, 0, width(), 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, background);
        painter.fillRect(QRect(width() - Fade, 0, Fade, height()), fade);
    }
}

} // namespace keyflow
