// The romaji judge's cost per key, the guide's update included, over every word of the shipped
// lists in both styles, a wrong key now and then as a learner makes them.
#include "kanatable.h"
#include "wordjudge.h"
#include "wordlist.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace keyflow;

namespace {

constexpr double TargetMedianUs = 20.0;

double percentile(std::vector<double>& sorted, double p)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    KanaTable loaded;
    if (const Outcome read = loaded.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv")); !read.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.errorText));
        return 1;
    }
    const KanaTable* const table = &loaded;
    QList<Word> words;
    for (const char* name : { "1-home-top.tsv", "2-all-rows.tsv", "3-small-kana.tsv", "4-long.tsv" }) {
        WordListRead list;
        const Outcome read
            = ReadWordList(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + QLatin1String(name), *table, list);
        if (!read.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(read.errorText));
            return 1;
        }
        words += list.words;
    }

    std::vector<double> keyUs;
    std::vector<double> startUs;
    QElapsedTimer timer;
    timer.start();
    qint64 ms = 0;
    int keysSinceMiss = 0;
    qsizetype shown = 0; // what a window would read after each key
    double worstUs = 0;
    QString worstWord;
    for (int round = 0; round < rounds; ++round) {
        for (const RomajiStyle style : { RomajiStyle::Hepburn, RomajiStyle::Kunrei }) {
            WordStart start;
            for (const Word& word : words) {
                qint64 t0 = timer.nsecsElapsed();
                WordJudge judge(*table, word.reading, style, start);
                shown += judge.guide().size();
                startUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
                while (!judge.done()) {
                    // About one key in twelve is a slip of the finger to q.
                    const char key = ++keysSinceMiss % 12 == 0 ? 'q' : judge.guide()[0].toLatin1();
                    t0 = timer.nsecsElapsed();
                    judge.press(key, ms += 150);
                    shown += judge.guide().size() + judge.completedUnits();
                    keyUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
                    if (keyUs.back() > worstUs) {
                        worstUs = keyUs.back();
                        worstWord = word.reading;
                    }
                }
                start = judge.nextStart();
            }
        }
    }
    std::sort(keyUs.begin(), keyUs.end());
    std::sort(startUs.begin(), startUs.end());
    const double median = percentile(keyUs, 0.5);
    std::printf("words: %lld in both styles, %d rounds (%lld characters of guide read)\n",
        static_cast<long long>(words.size()), rounds, static_cast<long long>(shown));
    std::printf(
        "key judged, guide updated : median %.2f us, 90%% %.2f us, 99%% %.2f us, worst %.1f us in %s (%zu keys)\n",
        median, percentile(keyUs, 0.9), percentile(keyUs, 0.99), worstUs, qPrintable(worstWord), keyUs.size());
    std::printf("judge set up for a word   : median %.2f us, 99%% %.2f us (%zu words)\n", percentile(startUs, 0.5),
        percentile(startUs, 0.99), startUs.size());
    std::printf(
        "target: median under %.0f us per key: %s\n", TargetMedianUs, median < TargetMedianUs ? "met" : "MISSED");
    return median < TargetMedianUs ? 0 : 1;
}
