// The Japanese-layout keyboard picture that both practice windows show.
#pragma once

#include "keyboardlayout.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;

namespace keyflow {

class KanaCap;

// What a key shows in kana input: the kana it types and the one it types with Shift (empty for none).
struct KeyCaption {
    int code = 0; // X key code
    QString kana;
    QString shifted;
};

inline const QColor RestingKeyColor(192, 192, 192);
inline const QColor DisabledKeyText(96, 96, 96);
// How far a pressed key goes down.
inline constexpr int PressOffset = 4;

// The picture of a Japanese-layout keyboard that both practice windows show: the letter keys, the
// other keys, the space bar and the finger guide, laid out in the practice window's designed
// pixels. The widget's origin is the designed origin, so in the practice window, where it sits at
// (0, 0), every box has its designed position; only the keyboard's own area takes clicks.
//
// Every key of the picture can also be reached by its X key code (the evdev scan code + 8, see
// keycodes.h): the letters, digits, signs, the ろ and ¥ keys, both Shifts, the space bar and the rest.
// Until kana captions are set, the picture is the same as it always was.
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

    // Every key back at its resting place, which the layout gives.
    void releaseAllKeys();

    // Any key by X key code: its box (the space bar's frame for the space); null for a code the
    // picture has no key for, whose marks and pushes are then ignored.
    QWidget* keyAt(int code) const;
    void markKey(int code, const QColor& color, bool bold);
    // Grey and not bold again.
    void unmarkKey(int code);
    void pushKeyAt(int code);
    void releaseKeyAt(int code);
    // The key to press next, white and bold, and with it the Shift key the other hand holds where
    // it needs Shift; the previous next key's marks are cleared first. 0 marks nothing.
    void markNextKey(int code, bool shift);

    // Kana input's captions: each key given shows its kana (and, smaller, its Shift kana) in its
    // box instead of its legend; the other keys keep theirs. An empty list shows the legends again,
    // exactly as before.
    void setKanaCaptions(const QList<KeyCaption>& captions);
    bool showsKana() const { return m_showsKana; }
    // The caption over a key's box while kana captions are shown; null otherwise.
    KanaCap* kanaCap(int code) const;

signals:
    // The text of a letter box changed (typed, pasted, an input method), or the box took the focus:
    // the window undoes it and moves the focus away.
    void letterTextChanged(int index);
    void letterFocused(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMark(int code, const QColor& color, bool bold);

    std::array<QLineEdit*, LetterCount> m_letters {};
    std::array<QLineEdit*, OtherKeyCount> m_others {};
    std::array<QWidget*, FingerLineCount> m_lines {};
    std::array<QLabel*, FingerLabelCount> m_labels {};
    QWidget* m_spaceBar = nullptr;

    std::array<QWidget*, 256> m_byCode {};
    std::array<QPoint, 256> m_restAt {};
    std::array<KanaCap*, 256> m_caps {};
    // A box's own text colours (active, inactive, disabled), hidden under its kana caption.
    std::array<std::array<QColor, 3>, 256> m_legendText {};
    std::vector<int> m_nextMarks;
    bool m_showsKana = false;
};

} // namespace keyflow
