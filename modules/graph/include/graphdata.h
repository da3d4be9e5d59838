#pragma once

// What the graph window shows, handed from the program to the graph module, which draws it and
// knows nothing of the database.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

class QDialog;
class QWidget;

namespace keyflow {

// The alphabet drills, in the program's order: the graph builder checks that the count agrees.
inline constexpr int GraphDrillCount = 3;

// One day of the period; every day of it is there, days without a run too.
struct GraphDay {
    QDate day;
    std::array<int, GraphDrillCount> best { -1, -1, -1 }; // whole seconds; -1 where the drill was not run
    int runs = 0;
};

struct GraphLetter {
    char letter = 'A';
    qint64 typed = 0; // letters typed in the period
    qint64 misses = 0; // wrong letter keys while it was expected
    int meanMs = -1; // the mean time per letter; -1 where no time was measured
    QColor color; // by the miss rate; grey where the letter was never typed
    QRect key; // where the practice keyboard has it
};

// A day of the period with Japanese drills of one input.
struct GraphWordDay {
    QDate day;
    double kanaPerMinute = 0;
    double accuracy = 0; // correct keys among all keys, in percent
};

// The Japanese drills of one input over the period: its chart and its weakest kana.
struct GraphWordInput {
    bool kana = false; // typed on the kana keys; in romaji otherwise
    QString title; // the chart's, which names the input where the page shows more than romaji input
    QList<GraphWordDay> days; // in date order
    // The five weakest kana, each with its figures: a line breaks between them, never inside.
    QString weakestKanaLead;
    QStringList weakestKanaParts;
};

struct GraphData {
    QDate from;
    QDate to;
    std::array<QString, GraphDrillCount> drillNames; // in the order of GraphDay::best
    QList<GraphDay> days; // every day from `from` to `to`, in date order
    std::array<GraphLetter, 26> letters; // A to Z
    // The five weakest letters, each with its figures: a line breaks between them, never inside.
    QString weakestLead; // "苦手なキー: ", or the whole text when no letter was typed
    QStringList weakestParts;
    QList<GraphWordInput> wordInputs; // the inputs of the period's Japanese drills, romaji input first
    QString wordsPageCaption = QStringLiteral("ローマ字(&W)"); // the button that shows their page
    bool wordsPageFirst = false; // opened from the records window's page of the Japanese drills
    QFont textFont; // the lists' font of the records window
    QFont captionFont; // the buttons' font of the records window

    // The weakest letters as one plain text.
    QString weakestText() const { return weakestLead + weakestParts.join(QStringLiteral("、")); }
    bool isEmpty() const
    {
        for (const GraphDay& day : days) {
            if (day.runs > 0)
                return false;
        }
        return true;
    }
};

// The one function the module exports: a new graph window over `parent`, owned by it.
using GraphFactory = QDialog* (*)(const GraphData& data, QWidget* parent);
inline constexpr const char* GraphFactoryName = "keyflow_create_graph";

} // namespace keyflow
