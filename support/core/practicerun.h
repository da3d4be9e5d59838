// A finished alphabet run and its letters, as the practice window hands them to the store.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace keyflow {

// What the hands told the program about one letter of a typed drill.
struct LetterStroke {
    char letter = 'A'; // 'A' to 'Z'
    int misses = 0; // wrong letter keys while this letter was expected; a key held down counts once
    int ms = -1; // milliseconds since the previous correct letter; -1 for the first letter of a drill
};

// One finished alphabet run as the practice window hands it to the record store: the row of
// t_learn, and the letters that go with it.
struct PracticeRun {
    QString id; // the run's identity, given when its last letter was typed
    QDateTime moment; // when the last letter was typed
    QString target; // the drill's target text
    qint32 seconds = 0;
    QList<LetterStroke> letters;
};

} // namespace keyflow
