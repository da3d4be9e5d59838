#pragma once

// The kana caption over a box of the keyboard picture.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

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
    bool bold() const;
    QFont mainFont() const;
    QPoint kanaOrigin(const QFont& font) const;
    QPoint shiftedOrigin(const QFont& font) const;

    QColor m_color;
    QString m_kana;
    QString m_shifted;
};

} // namespace keyflow
