// The Japanese-layout keyboard picture that both practice windows show.
#pragma once

#include "keyboardlayout.h"

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;

namespace keyflow {

inline const QColor RestingKeyColor(192, 192, 192);
inline const QColor DisabledKeyText(96, 96, 96);
// How far a pressed key goes down.
inline constexpr int PressOffset = 4;

// The picture of a Japanese-layout keyboard that both practice windows show: the letter keys, the
// other keys, the space bar and the finger guide, laid out in the practice window's designed
// pixels. The widget's origin is the designed origin, so in the practice window, where it sits at
// (0, 0), every box has its designed position; only the keyboard's own area takes clicks.
class KeyboardPicture : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardPicture(QWidget* parent);

    // Element n - 1 is the key of letter number n (A = 0); "txtKey_<n>".
    QLineEdit* letterBox(int index) const { return m_letters.at(static_cast<size_t>(index)); }
    // By element number, 0 to 40; "txtOther_<n>".
    QLineEdit* otherBox(int element) const { return m_others.at(static_cast<size_t>(element)); }
    QWidget* spaceBar() const { return m_spaceBar; }
    QWidget* fingerLine(int element) const { return m_lines.at(static_cast<size_t>(element)); }
    QLabel* fingerLabel(int element) const { return m_labels.at(static_cast<size_t>(element)); }

    // The area of the boxes, lines and labels, in the widget's coordinates.
    QRect contentRect() const;

    void setFingerGuideVisible(bool visible);

    // The marks of a key: its background, and bold type for the key expected next.
    void setKeyColor(int index, const QColor& color);
    void setKeyBold(int index, bool bold);
    // A letter key pushed down, or back at its resting place, which the layout gives.
    void pushKey(int index);
    void releaseKey(int index);
    void releaseAllKeys();
    // Every letter key grey and not bold.
    void clearMarks();

signals:
    // The text of a letter box changed (typed, pasted, an input method), or the box took the focus:
    // the window undoes it and moves the focus away.
    void letterTextChanged(int index);
    void letterFocused(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, LetterCount> m_letters {};
    std::array<QLineEdit*, OtherKeyCount> m_others {};
    std::array<QWidget*, FingerLineCount> m_lines {};
    std::array<QLabel*, FingerLabelCount> m_labels {};
    QWidget* m_spaceBar = nullptr;
};

} // namespace keyflow
