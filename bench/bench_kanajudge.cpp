// The kana-input judge's cost per key, the guide's update included, over every word of the shipped
// lists that kana input can type, a wrong key now and then as a learner makes them; and the same keys
// through the drill of ten words, which keeps the books of both inputs.
#include "figures.h"
#include "kanajudge.h"
#include "kanalayout.h"
#include "kanatable.h"
#include "romajidrill.h"
#include "wordlist.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace keyflow;
using keyflow::bench::Percentile;

namespace {

// Compared with the two medians at the end, the judge's own and the drill's; the slower
// percentiles and the setup of a word are printed but decide nothing.
constexpr double TargetMedianUs = 20.0;

} // namespace

// Two passes type the same words, first through a bare judge for each word, then through drills of
// ten. Both passes share one running clock, one miss counter and one sum of what was read.
int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, so "abc" or "0" still runs one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    KanaLayout loadedLayout;
    KanaTable loadedTable;
    Outcome loaded = loadedLayout.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/jis-kana.tsv"));
    // The second load runs only after the first succeeded, so the text printed below belongs to
    // the load that failed.
    if (loaded.ok())
        loaded = loadedTable.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"));
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.errorText));
        return 1;
    }
    const KanaLayout* const layout = &loadedLayout;
    const KanaTable* const table = &loadedTable;
    QList<Word> words;
    int untypable = 0;
    for (const char* name : { "1-home-top.tsv", "2-all-rows.tsv", "3-small-kana.tsv", "4-long.tsv" }) {
        WordListRead read;
        const Outcome outcome
            = ReadWordList(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + QLatin1String(name), *table, read);
        if (!outcome.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.errorText));
            return 1;
        }
        for (const Word& word : read.words) {
            // The loops below take the next key without testing that there is one, so a word the
            // layout cannot type must not get into the list.
            if (layout->canType(word.reading))
                words.append(word);
            else
                ++untypable;
        }
    }

    std::vector<double> keyUs;
    std::vector<double> startUs;
    QElapsedTimer timer;
    timer.start();
    qint64 ms = 0;
    // Never reset between words, rounds or passes: keys 12, 24, 36 and so on are the slip,
    // wherever in a word they fall.
    int keysSinceMiss = 0;
    // Printed at the end, which gives the reads a use, so the compiler cannot drop them from the
    // timed stretches.
    qsizetype shown = 0; // what a window would read after each key
    const KanaKeyPress slip { 24, false }; // た, a finger's slip
    for (int round = 0; round < rounds; ++round) {
        WordStart start;
        for (const Word& word : words) {
            qint64 t0 = timer.nsecsElapsed();
            // Each word's judge begins from what the judge before it handed over; only a new round
            // begins from a blank start.
            KanaJudge judge(*layout, word.reading, start);
            shown += judge.guide().size();
            startUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
            while (!judge.done()) {
                // Picked before the clock is read, so choosing the key is not part of its cost.
                const KanaKeyPress key = ++keysSinceMiss % 12 == 0 ? slip : *judge.nextKey();
                t0 = timer.nsecsElapsed();
                // Typing time is simulated: the first key is at 150 ms, the second at 300, and it
                // keeps rising through the drills.
                judge.press(key, ms += 150);
                shown += judge.guide().size() + judge.completedUnits() + (judge.nextKey() ? 1 : 0);
                keyUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
            }
            start = judge.nextStart();
        }
    }
    // The drill: the entry's judge behind the drill's face, the units kept at each word's end.
    std::vector<double> drillUs;
    for (int round = 0; round < rounds; ++round) {
        // mid() stops at the end of the list, so 23 words make drills of 10, 10 and 3.
        for (qsizetype first = 0; first < words.size(); first += 10) {
            RomajiDrill drill(*layout, words.mid(first, 10), QStringLiteral("bench"), 0);
            while (!drill.finished()) {
                const KanaKeyPress key = ++keysSinceMiss % 12 == 0 ? slip : *drill.nextKanaKey();
                const qint64 t0 = timer.nsecsElapsed();
                drill.press(key, ms += 150);
                shown += drill.entry().guide().size() + drill.entry().completedUnits() + (drill.nextKanaKey() ? 1 : 0);
                drillUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
            }
            // Run after the last key and outside the timing, so collecting the units does not
            // count as key cost.
            shown += drill.run(QStringLiteral("id"), QDateTime()).units.size();
        }
    }
    // The worst figures are read with back(), which is the largest value only once the list is
    // sorted.
    std::sort(keyUs.begin(), keyUs.end());
    std::sort(startUs.begin(), startUs.end());
    std::sort(drillUs.begin(), drillUs.end());
    const double median = Percentile(keyUs, 0.5);
    const double drillMedian = Percentile(drillUs, 0.5);
    std::printf("words: %lld (%d the layout cannot type left out), %d rounds (%lld characters of guide read)\n",
        static_cast<long long>(words.size()), untypable, rounds, static_cast<long long>(shown));
    std::printf("key judged, guide updated : median %.2f us, 90%% %.2f us, 99%% %.2f us, worst %.1f us (%zu keys)\n",
        median, Percentile(keyUs, 0.9), Percentile(keyUs, 0.99), keyUs.empty() ? 0.0 : keyUs.back(), keyUs.size());
    std::printf("judge set up for a word   : median %.2f us, 99%% %.2f us (%zu words)\n", Percentile(startUs, 0.5),
        Percentile(startUs, 0.99), startUs.size());
    std::printf("key through the drill      : median %.2f us, 99%% %.2f us, worst %.1f us (%zu keys)\n", drillMedian,
        Percentile(drillUs, 0.99), drillUs.empty() ? 0.0 : drillUs.back(), drillUs.size());
    // Both medians must be below the target: 12 us for the judge and 21 us for the drill is a
    // miss, with exit status 1.
    const bool met = median < TargetMedianUs && drillMedian < TargetMedianUs;
    std::printf("target: median under %.0f us per key: %s\n", TargetMedianUs, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
