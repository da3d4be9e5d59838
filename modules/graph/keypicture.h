// The graph window's picture of the letter keys by their miss rates.
#pragma once

#include "graphdata.h"

#include <QWidget>

namespace keyflow {

// The letter keys as the practice keyboard lays them out, each in the colour of its miss rate and
// labelled with its mean time per letter.
class KeyPicture : public QWidget {
    Q_OBJECT
public:
    KeyPicture(const std::array<GraphLetter, 26>& letters, const QFont& font, QWidget* parent = nullptr);

    // The box of a letter's key in this widget.
    QRect keyRect(char letter) const;

    static constexpr double Scale = 0.75;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<GraphLetter, 26> m_letters;
    QPoint m_origin;
    QFont m_font;
};

} // namespace keyflow
