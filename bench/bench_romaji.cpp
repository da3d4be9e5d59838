// The romaji judge's cost per key, the guide's update included, over every word of the shipped
// level lists and over sentences of 200 kana and more with their marks, in both styles, a wrong key
// now and then as a learner makes them.
#include "figures.h"
#include "kanatable.h"
#include "wordjudge.h"
#include "wordlist.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace keyflow;
using keyflow::bench::Percentile;

namespace {

// Words from the lists and sentences built from the proverbs go through the same typeAll, each set
// into its own Timing, which report then prints. The kana table has to load first, since reading
// the lists, cutting readings into units and judging keys all use it. main holds the two medians
// against this figure separately, and one of them at or above it makes the exit status 1.
constexpr double TargetMedianUs = 20.0;

// Sentences of the shipped proverbs joined by 、 until each has 200 units or more, some of them
// quoted in 「」 or followed by a number, each ended by 。, ！ or ？.
QList<Word> sentencesOf(const QList<Word>& proverbs, const KanaTable& table, int count)
{
    static const QString ends[] = { QStringLiteral("。"), QStringLiteral("！"), QStringLiteral("？") };
    QList<Word> sentences;
    // Runs on from one sentence to the next and wraps round the list, so successive sentences
    // start at different proverbs.
    qsizetype next = 0;
    // With no proverbs the list comes back empty; without that check the modulo below would divide
    // by zero.
    while (sentences.size() < count && !proverbs.isEmpty()) {
        QString reading;
        // Length is counted in the table's units, not characters, and checked only between whole
        // proverbs, so a sentence usually runs past 200.
        for (int part = 0; table.split(reading).size() < 200; ++part) {
            if (!reading.isEmpty())
                reading += QStringLiteral("、");
            const QString& proverb = proverbs[next++ % proverbs.size()].reading;
            // Parts 1, 4, 7 and so on are quoted, and parts 2, 6, 10 get the number, so part 10
            // has both.
            reading += part % 3 == 1 ? QStringLiteral("「") + proverb + QStringLiteral("」") : proverb;
            if (part % 4 == 2)
                reading += QStringLiteral("　１０２");
        }
        reading += ends[sentences.size() % 3];
        sentences.append(Word { reading, reading });
    }
    return sentences;
}

// The worst key and its word are noted while typing, because typeAll sorts the samples at its end
// and their order is lost.
struct Timing {
    std::vector<double> keyUs;
    std::vector<double> startUs;
    double worstUs = 0;
    QString worst;
    qsizetype shown = 0; // what a window would read after each key
};

// Types every word as a learner following the guide would, about one key in twelve a slip to q.
void typeAll(const KanaTable& table, const QList<Word>& words, int rounds, Timing& timing)
{
    QElapsedTimer timer;
    timer.start();
    // A made-up clock, 150 ms a key and never set back, so what the judge is told does not depend
    // on how fast the machine runs.
    qint64 ms = 0;
    // Counts on through words, styles and rounds: keys 12, 24, 36 are q wherever they fall, so
    // words shorter than twelve keys get slips too.
    int keysSinceMiss = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const RomajiStyle style : { RomajiStyle::Hepburn, RomajiStyle::Kunrei }) {
            // Each style begins from a fresh start; after that every word takes the one its
            // predecessor's judge left.
            WordStart start;
            for (const Word& word : words) {
                qint64 t0 = timer.nsecsElapsed();
                WordJudge judge(table, word.reading, style, start);
                timing.shown += judge.guide().size();
                timing.startUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
                while (!judge.done()) {
                    const char key = ++keysSinceMiss % 12 == 0 ? 'q' : judge.guide()[0].toLatin1();
                    // Taken anew after the key is chosen, so looking up the guide's next letter is
                    // not timed.
                    t0 = timer.nsecsElapsed();
                    judge.press(key, ms += 150);
                    // Inside the timed span, so the cost of reading the results counts with the
                    // key.
                    timing.shown += judge.guide().size() + judge.typed().size() + judge.completedUnits();
                    timing.keyUs.push_back(double(timer.nsecsElapsed() - t0) / 1000.0);
                    if (timing.keyUs.back() > timing.worstUs) {
                        timing.worstUs = timing.keyUs.back();
                        timing.worst = word.reading.left(12);
                    }
                }
                // Read once the word is done and while its judge still exists.
                start = judge.nextStart();
            }
        }
    }
    std::sort(timing.keyUs.begin(), timing.keyUs.end());
    std::sort(timing.startUs.begin(), timing.startUs.end());
}

void report(const char* what, Timing& timing)
{
    std::printf("%s\n", what);
    std::printf(
        "  key judged, guide updated : median %.2f us, 90%% %.2f us, 99%% %.2f us, worst %.1f us in %s (%zu keys)\n",
        Percentile(timing.keyUs, 0.5), Percentile(timing.keyUs, 0.9), Percentile(timing.keyUs, 0.99), timing.worstUs,
        qPrintable(timing.worst), timing.keyUs.size());
    // The count is words × 2 styles × rounds: 60 sentences in 5 rounds give 600.
    std::printf("  judge set up              : median %.2f us, 99%% %.2f us (%zu)\n", Percentile(timing.startUs, 0.5),
        Percentile(timing.startUs, 0.99), timing.startUs.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    KanaTable loaded;
    if (const Outcome read = loaded.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv")); !read.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.errorText));
        return 1;
    }
    const KanaTable* const table = &loaded;
    const auto read = [&table](const char* name, QList<Word>& into) {
        WordListRead list;
        const Outcome outcome
            = ReadWordList(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + QLatin1String(name), *table, list);
        if (!outcome.ok())
            std::fprintf(stderr, "%s\n", qPrintable(outcome.errorText));
        // Appends, so the four level lists end up as one run of words in the order named below.
        into += list.words;
        return outcome.ok();
    };
    QList<Word> words;
    QList<Word> proverbs;
    for (const char* name : { "1-home-top.tsv", "2-all-rows.tsv", "3-small-kana.tsv", "4-long.tsv" }) {
        if (!read(name, words))
            return 1;
    }
    if (!read("6-proverbs.tsv", proverbs))
        return 1;
    const QList<Word> sentences = sentencesOf(proverbs, *table, 60);

    Timing inWords;
    typeAll(*table, words, rounds, inWords);
    Timing inSentences;
    typeAll(*table, sentences, rounds, inSentences);
    // The units shown are the first sentence's; value(0) gives an empty Word if there is none,
    // where an index would be out of range.
    std::printf("%lld words and %lld sentences of %lld units and more in both styles, %d rounds "
                "(%lld characters of guide read)\n",
        static_cast<long long>(words.size()), static_cast<long long>(sentences.size()),
        static_cast<long long>(table->split(sentences.value(0).reading).size()), rounds,
        static_cast<long long>(inWords.shown + inSentences.shown));
    report("in the level lists' words:", inWords);
    report("in sentences of 200 kana and more with their marks:", inSentences);
    const double words50 = Percentile(inWords.keyUs, 0.5);
    const double sentences50 = Percentile(inSentences.keyUs, 0.5);
    const bool met = words50 < TargetMedianUs && sentences50 < TargetMedianUs;
    std::printf("target: median under %.0f us per key, in a word and in a sentence: %s\n", TargetMedianUs,
        met ? "met" : "MISSED");
    return met ? 0 : 1;
}
