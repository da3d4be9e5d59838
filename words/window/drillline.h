// One line of the romaji window's drill display: a text in two colours that scrolls with the typing.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

namespace keyflow {

// Where a line of `textWidth` pixels stands in a view `viewWidth` wide: moved left by the result.
// A text that fits is centred (a negative move); one that does not moves only when the place being
// typed, [focusLeft, focusRight), comes within a quarter of the view of its right edge or leaves it
// on the left, and then so far that the place stands a quarter of the view from the left edge,
// never beyond the text's ends. `current` is where it stands now.
int LineScroll(int textWidth, int viewWidth, int focusLeft, int focusRight, int current);

// The characters that look different between two states of a line (a text with its first `done`
// characters in the done colour): [first, end) of the longer text; first == end where none does.
struct CharacterSpan {
    int first = 0;
    int end = 0;
    bool operator==(const CharacterSpan&) const = default;
};
CharacterSpan ChangedCharacters(QStringView before, int doneBefore, QStringView after, int doneAfter);

// The reading as its line shows it: the entry's own where its characters are the judge's units one
// for one (a full-width ！ or a capital as written), the units joined otherwise.
QString ShownReading(const QString& reading, const QStringList& units);
// The character of a surface `length` long that stands where `done` of `count` units are typed: the
// surface follows the reading's typing in step.
int SurfaceFocus(int length, int done, int count);

// A line of the drill: its text, the first characters of it in the done colour (the kana typed, the
// keys typed), the rest in the other; centred where it fits, and where it is wider than the widget
// scrolled so that the character typed next is always in view. A change repaints only the
// characters that look different, unless the line moves.
class DrillLine final : public QWidget {
    Q_OBJECT
public:
    explicit DrillLine(QWidget* parent = nullptr);

    void setColours(const QColor& done, const QColor& rest);
    // The colour the character after the done part takes, underlined, while it is shown as missed.
    void setMissColour(const QColor& miss) { m_missColour = miss; }
    // Shows the character after the done part as the one a wrong key missed, or no longer.
    void setMissed(bool missed);
    // The text with its first `done` characters done; `focus` is the character that must be in view
    // (the one after the done part where it is -1).
    void setLine(const QString& text, int done, int focus = -1);
    void clear() { setLine({}, 0); }

    // A piece of the line as it is painted: its text, its colour, and whether it is underlined.
    struct Run {
        QString text;
        QColor colour;
        bool underlined = false;
    };
    // The line's pieces in order: the done part, the missed character, the rest (those not empty).
    QList<Run> runs() const;

    const QString& text() const { return m_text; }
    bool missed() const { return m_missed; }
    int done() const { return m_done; }
    QColor doneColour() const { return m_doneColour; }
    QColor restColour() const { return m_restColour; }
    // How far the text is moved left: negative where it is centred.
    int scroll() const { return m_scroll; }
    // Where the character at `index` begins and ends in the widget, as the learner sees it.
    int characterLeft(int index) const;
    int characterRight(int index) const;
    int textWidth() const { return m_x.isEmpty() ? 0 : m_x.back(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();
    int scrollFor(int current) const;
    // The widget's pixels of the characters [first, end), a little wider for glyphs that overhang.
    QRect span(int first, int end) const;

    QString m_text;
    int m_done = 0;
    int m_focus = 0;
    int m_scroll = 0;
    QColor m_doneColour { Qt::black };
    QColor m_restColour { Qt::black };
    QColor m_missColour { Qt::red };
    bool m_missed = false;
    QTextLayout m_layout;
    QList<int> m_x; // where each character begins in the text, and the text's end last
};

} // namespace keyflow
