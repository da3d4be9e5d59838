// The word judge held against an independent oracle of the accepted spellings.
#include "kanafixture.h"
#include "parallelsearch.h"
#include "wordjudge.h"

#include <QTest>

#include <set>
#include <string>

using namespace keyflow;

namespace {
bool isVowelYN(char c)
{
    return std::string_view("aiueoyn").find(c) != std::string_view::npos;
}

// What the unit before asks of a spelling: 0 nothing, 'V' after a single n, a letter after っ
// doubled it.
bool meets(char need, const std::string& spelling)
{
    if (need == 0)
        return true;
    if (need == 'V')
        return !isVowelYN(spelling[0]);
    return spelling[0] == need || (need == 't' && spelling.starts_with("ch"));
}

// Every spelling of the whole word, built unit by unit from the table with the rules for ん and っ
// applied as they are stated, independently of the judge's own bookkeeping.
void spellWord(const KanaTable& table, const QList<int>& units, int at, const std::string& prefix, char need,
    std::set<std::string>& out)
{
    if (at == units.size()) {
        if (need == 0 || need == 'V')
            out.insert(prefix);
        return;
    }
    const QString& kana = table.unit(units[at]).kana;
    for (const std::string& spelling : table.spellings(units[at], RomajiStyle::Hepburn)) {
        if (!meets(need, spelling))
            continue;
        const bool single = kana == u"ん" && spelling == "n";
        spellWord(table, units, at + 1, prefix + spelling, single ? 'V' : 0, out);
    }
    if (kana == u"っ") {
        // Doubling: any consonant but n.
        for (char c = 'a'; c <= 'z'; ++c) {
            if ((!isVowelYN(c) || c == 'y') && meets(need, std::string(1, c)))
                spellWord(table, units, at + 1, prefix + c, c, out);
        }
    }
}

// A word is done at its first full spelling, so nothing beyond one can be typed.
std::set<std::string> typeablePrefixes(const std::set<std::string>& spellings)
{
    std::set<std::string> prefixes;
    for (const std::string& spelling : spellings) {
        for (std::size_t n = 1; n <= spelling.size(); ++n) {
            const std::string prefix = spelling.substr(0, n);
            prefixes.insert(prefix);
            if (spellings.count(prefix) != 0)
                break;
        }
    }
    return prefixes;
}

// From a judge that has taken `typed`, tries every key of `keys`: Right exactly where the keys
// still lead to a spelling, done exactly at a full one.
bool explore(const WordJudge& judge, const std::string& typed, const std::string& keys,
    const std::set<std::string>& spellings, const std::set<std::string>& prefixes, QString& problem)
{
    for (const char key : keys) {
        WordJudge next = judge;
        const std::string after = typed + key;
        const bool expected = prefixes.count(after) != 0;
        if ((next.press(key, 0) == KeyResult::Right) != expected) {
            problem = QStringLiteral("%1 after \"%2\"")
                          .arg(QLatin1String(expected ? "refused" : "taken"), QString::fromStdString(after));
            return false;
        }
        if (!expected)
            continue;
        if (next.done() != (spellings.count(after) != 0)) {
            problem = QStringLiteral("done wrongly at \"%1\"").arg(QString::fromStdString(after));
            return false;
        }
        if (!next.done() && !explore(next, after, keys, spellings, prefixes, problem))
            return false;
    }
    return true;
}
} // namespace

// The judge's verdict on every key against every whole-word spelling of short words.
class TestWordOracle : public QObject {
    Q_OBJECT

private slots:
    void everyKeyOfShortWords();
};

void TestWordOracle::everyKeyOfShortWords()
{
    // Units of every kind, those with the most spellings, those the context rules touch, and marks,
    // digits, latin letters and the space beside them.
    const QStringList sample = QStringLiteral("あ い う か く し ち つ ふ じ ぢ な に を ゐ ゔ ん っ ー "
                                              "しゃ ちゃ じぇ ふぁ てぃ うぃ くぃ きゃ ゃ ぁ ゕ ねぁ 、 ！ 1 k a")
                                   .split(u' ')
        + QStringList { QStringLiteral(" ") };
    const QStringList middles { QString(), QStringLiteral("ん"), QStringLiteral("っ") };
    const KanaTable& table = ShippedKanaTable();
    // The first problem among the words that begin with one unit of the sample, if any.
    const auto problemOf = [&](const QString& a) {
        for (const QString& middle : middles) {
            for (const QString& b : sample) {
                const QString reading = a + middle + b;
                const QList<int> units = table.unitIndices(reading);
                std::set<std::string> spellings;
                spellWord(table, units, 0, std::string(), 0, spellings);
                std::string keys = "-'q";
                for (const std::string& spelling : spellings) {
                    for (const char c : spelling) {
                        if (keys.find(c) == std::string::npos)
                            keys += c;
                    }
                }
                QString problem;
                const WordJudge judge(table, reading, RomajiStyle::Hepburn);
                if (!explore(judge, std::string(), keys, spellings, typeablePrefixes(spellings), problem))
                    return reading + QStringLiteral(": ") + problem;
            }
        }
        return QString();
    };
    // The judges share nothing but the table, which they only read.
    const QString problem = FirstProblemInParallel(sample.size(), [&](qsizetype i) { return problemOf(sample[i]); });
    if (!problem.isEmpty())
        QFAIL(qPrintable(problem));
}

QTEST_GUILESS_MAIN(TestWordOracle)
#include "tst_wordoracle.moc"
