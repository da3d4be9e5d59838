#pragma once

// The kana caption over a box of the keyboard picture.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <array>

namespace keyflow {

// The kana a key types, as a Japanese keycap prints them: the kana large, and where Shift types
// another, that one smaller above it at the right. It lies over a box of the keyboard picture, the
// whole of it, draws nothing but the kana, takes no mouse, and moves with the box when it is pushed;
// it is bold while the box's own type is.
class KanaCap final : public QWidget {
    Q_OBJECT
public:
    // Over `box`, in the colour given.
    KanaCap(QWidget* box, const QColor& color);

    void setKana(const QString& kana, const QString& shifted);
    const QString& kana() const { return m_kana; }
    const QString& shifted() const { return m_shifted; }

    // Where the ink of each kana falls, in the cap's (and the box's) coordinates; empty for none.
    QRect kanaInk() const;
    QRect shiftedInk() const;

    static QFont kanaFont(bool bold);
    static QFont shiftedFont(bool bold);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The caption as it is painted in one weight, laid out once: the text's top left (where a static
    // text is drawn from) and the glyphs.
    struct Laid {
        bool ready = false;
        QPoint kanaAt;
        QPoint shiftedAt;
        QStaticText kana;
        QStaticText shifted;
        QPainterPath mark; // a voicing mark in bold, drawn as an outline
    };

    bool bold() const;
    QFont mainFont() const;
    QPoint kanaOrigin(const QFont& font) const;
    QPoint shiftedOrigin(const QFont& font) const;
    const Laid& laid(bool heavy) const;

    QColor m_color;
    QString m_kana;
    QString m_shifted;
    mutable std::array<Laid, 2> m_laid; // plain, bold
};

} // namespace keyflow
