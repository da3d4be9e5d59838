// The painting of the letter keys in the colours of their miss rates.
#include "keypicture.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace keyflow {

// Draws each letter key as a coloured box with its letter above its mean time. The constructor
// finds the corner the keys start from, keyRect moves and scales a key's practice keyboard place
// from that corner, and paintEvent takes every box from keyRect, so what is drawn agrees with what
// callers are told.
KeyPicture::KeyPicture(const std::array<GraphLetter, 26>& letters, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , m_letters(letters)
    , m_font(font)
{
    setObjectName(QStringLiteral("picKeys"));
    // The smallest left and top are sought separately, so the corner need not belong to one key.
    int left = INT_MAX;
    int top = INT_MAX;
    for (const GraphLetter& letter : m_letters) {
        left = std::min(left, letter.key.left());
        top = std::min(top, letter.key.top());
    }
    m_origin = QPoint(left, top);
}

QRect KeyPicture::keyRect(char letter) const
{
    // Needs a capital A to Z and the array in that order; at() throws for anything else.
    const QRect key = m_letters.at(static_cast<size_t>(letter - 'A')).key.translated(-m_origin);
    const auto scaled = [](int v) { return static_cast<int>(std::lround(v * Scale)); };
    // An offset of 30 becomes 22.5, rounds to 23 and lands at 24.
    return QRect(scaled(key.x()) + 1, scaled(key.y()) + 1, scaled(key.width()), scaled(key.height()));
}

void KeyPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont letterFont = m_font;
    letterFont.setBold(true);
    letterFont.setPointSizeF(m_font.pointSizeF() * 1.3);
    QFont timeFont = m_font;
    timeFont.setPointSizeF(m_font.pointSizeF() * 0.85);
    for (const GraphLetter& letter : m_letters) {
        const QRect box = keyRect(letter.letter);
        painter.setPen(QPen(QColor(96, 96, 96), 1));
        painter.setBrush(letter.color);
        // The half-pixel inset keeps the one-pixel outline inside the box.
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setPen(Qt::black);
        painter.setFont(letterFont);
        painter.drawText(
            box.adjusted(0, 2, 0, -box.height() / 2), Qt::AlignCenter, QString(QLatin1Char(letter.letter)));
        painter.setFont(timeFont);
        const QString time = letter.meanMs < 0 ? QStringLiteral("-") : QString::number(letter.meanMs);
        painter.drawText(box.adjusted(0, box.height() / 2, 0, -2), Qt::AlignCenter, time);
    }
}

} // namespace keyflow
