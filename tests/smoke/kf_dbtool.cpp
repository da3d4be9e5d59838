// A small tool for the real-window tests and the screenshots: it reads and fills a practice
// database through the program's own store, outside the program.
//   kf_dbtool count <db>              prints the number of stored runs
//   kf_dbtool last <db>               prints the last stored run as "ymd hns target sec"
//   kf_dbtool words <db>              prints the romaji drills stored and their kana units, "drills units"
//   kf_dbtool wordruns <db>           prints each romaji drill, "list kind start words kana units", the start
//                                     a text's first sentence (- for other drills), units its rows of t_kana
//   kf_dbtool kana <db>               prints each kana-input drill, "list input words kana keys", keys the
//                                     kana keys of its t_kana rows in order
//   kf_dbtool setting <db> <name>     prints the value kept in t_setting under the name
//   kf_dbtool sample <db> <yyyy/mm/dd> <days>   stores a few alphabet runs with their letters, a
//                                              romaji drill every other day, and over the last three
//                                              weeks a kana-input drill every third day, on each of
//                                              the days before the date
//   kf_dbtool japanese <db> <yyyy/mm/dd> <days>  stores on each of the days before the date ten words
//                                              and a one-minute test in romaji, a three-minute test
//                                              every other day and a kana-input row drill on the
//                                              last four
#include "runs.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "wordruns.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace keyflow;

namespace {

int Fail(const QString& what)
{
    std::fprintf(stderr, "kf_dbtool: %s\n", qUtf8Printable(what));
    return 1;
}

int PrintRows(const QString& sql)
{
    const Outcome outcome
        = SQLite3QueryBound(sql, {}, [](const SqlRow& row) { std::printf("%s\n", qUtf8Printable(row.text(0))); });
    return outcome.ok() ? 0 : Fail(outcome.errorText);
}

// A romaji drill of a few words every other day: the contracted sounds and the small tsu are missed
// more often than the plain kana.
template <typename Random> int SampleWords(const QDate& last, int days, Random& next)
{
    struct Unit {
        const char* kana;
        const char* typed;
    };
    static const QList<QList<Unit>> words = {
        { { "れ", "re" }, { "ん", "n" }, { "しゅ", "shu" }, { "う", "u" } },
        { { "が", "ga" }, { "っ", "k" }, { "こ", "ko" }, { "う", "u" } },
        { { "きょ", "kyo" }, { "う", "u" }, { "し", "shi" }, { "つ", "tsu" } },
        { { "で", "de" }, { "ん", "nn" }, { "しゃ", "sha" } },
    };
    for (int d = days - 1; d >= 0; d -= 2) {
        WordRun run;
        run.id = NewRunId();
        run.moment = QDateTime(last.addDays(-d), QTime(19, static_cast<int>((next() >> 4) % 60)));
        run.list = QStringLiteral("基本");
        for (int w = 0; w < words.size(); ++w) {
            for (int pos = 0; pos < words[w].size(); ++pos) {
                const Unit& unit = words[w][pos];
                const QString kana = QString::fromUtf8(unit.kana);
                const bool hard = kana.size() > 1 || kana == u"っ";
                const int misses = static_cast<int>((next() >> 16) % (hard ? 3 : 10)) == 0 ? 1 : 0;
                const int ms
                    = run.units.isEmpty() ? -1 : 380 + static_cast<int>((next() >> 8) % 200) + (hard ? 260 : 0);
                run.units.append(KanaStroke { w, pos, kana, QString::fromLatin1(unit.typed), misses, ms });
                run.keys += static_cast<int>(std::strlen(unit.typed)) + misses;
                run.misses += misses;
                run.ms += std::max(ms, 0);
            }
        }
        run.words = static_cast<int>(words.size());
        run.kana = static_cast<int>(run.units.size());
        if (const Outcome outcome = AddWordRun(run); !outcome.ok())
            return Fail(outcome.errorText);
    }
    return 0;
}

// A kana-input drill every third day of the last three weeks, as a learner who has begun kana input
// types it: the voiced kana (two keys) and the small ones (Shift) are missed more often.
template <typename Random> int SampleKanaWords(const QDate& last, int days, Random& next)
{
    struct Unit {
        const char16_t* kana;
        const char16_t* typed;
    };
    static const QList<QList<Unit>> words = {
        { { u"が", u"か゛" }, { u"っ", u"っ" }, { u"こ", u"こ" }, { u"う", u"う" } },
        { { u"き", u"き" }, { u"し", u"し" }, { u"ゃ", u"ゃ" } },
        { { u"ぱ", u"は゜" }, { u"ん", u"ん" } },
        { { u"と", u"と" }, { u"け", u"け" }, { u"い", u"い" } },
    };
    for (int d = std::min(days, 21) - 1; d >= 0; d -= 3) {
        WordRun run;
        run.id = NewRunId();
        run.moment = QDateTime(last.addDays(-d), QTime(20, static_cast<int>((next() >> 4) % 60)));
        run.list = QStringLiteral("ホーム段");
        run.input = KanaInput::Kana;
        for (int w = 0; w < words.size(); ++w) {
            for (int pos = 0; pos < words[w].size(); ++pos) {
                const Unit& unit = words[w][pos];
                const QString typed = QString::fromUtf16(unit.typed);
                const bool hard = typed.size() > 1 || QStringView(u"っゃ").contains(typed);
                const int misses = static_cast<int>((next() >> 16) % (hard ? 3 : 8)) == 0 ? 1 : 0;
                const int ms
                    = run.units.isEmpty() ? -1 : 520 + static_cast<int>((next() >> 8) % 240) + (hard ? 300 : 0);
                run.units.append(KanaStroke { w, pos, QString::fromUtf16(unit.kana), typed, misses, ms });
                run.keys += static_cast<int>(typed.size()) + misses;
                run.misses += misses;
                run.ms += std::max(ms, 0);
            }
        }
        run.words = static_cast<int>(words.size());
        run.kana = static_cast<int>(run.units.size());
        if (const Outcome outcome = AddWordRun(run); !outcome.ok())
            return Fail(outcome.errorText);
    }
    return 0;
}

// A learner who takes up tests and kana input: each day ten words in romaji and a one-minute test,
// every other day a three-minute one, and in the last four days a row drill typed on the kana keys.
// The contracted sounds and the voiced kana are missed more often.
int SampleJapanese(const QDate& last, int days)
{
    struct Unit {
        const char16_t* kana;
        const char16_t* typed; // the letters in romaji input, the keys in kana input
    };
    static const QList<QList<Unit>> words = {
        { { u"き", u"ki" }, { u"しゃ", u"sha" } },
        { { u"が", u"ga" }, { u"っ", u"k" }, { u"こ", u"ko" }, { u"う", u"u" } },
        { { u"しゅ", u"shu" }, { u"く", u"ku" }, { u"だ", u"da" }, { u"い", u"i" } },
        { { u"で", u"de" }, { u"ん", u"n" }, { u"しゃ", u"sha" } },
        { { u"ち", u"chi" }, { u"ず", u"zu" } },
    };
    static const QList<QList<Unit>> homeRow = {
        { { u"ち", u"ち" }, { u"と", u"と" }, { u"は", u"は" } },
        { { u"し", u"し" }, { u"き", u"き" }, { u"く", u"く" }, { u"ま", u"ま" } },
        { { u"の", u"の" }, { u"り", u"り" }, { u"れ", u"れ" } },
        { { u"け", u"け" }, { u"む", u"む" }, { u"ち", u"ち" } },
    };
    unsigned seed = 11;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const auto drill = [&next](const QDateTime& moment, const QString& list, KanaInput input, int testSeconds,
                           int entries, int msPerKana) {
        const QList<QList<Unit>>& pool = input == KanaInput::Kana ? homeRow : words;
        WordRun run;
        run.id = NewRunId();
        run.moment = moment;
        run.list = list;
        run.input = input;
        if (testSeconds > 0) {
            run.kind = DrillKind::Test;
            run.testSeconds = testSeconds;
        }
        for (int w = 0; w < entries; ++w) {
            const QList<Unit>& word = pool[static_cast<qsizetype>(next() % pool.size())];
            for (int pos = 0; pos < word.size(); ++pos) {
                const QString kana = QString::fromUtf16(word[pos].kana);
                const QString typed = QString::fromUtf16(word[pos].typed);
                const bool hard = kana.size() > 1 || kana == u"っ" || kana == u"が" || kana == u"だ";
                const int misses = next() % (hard ? 3 : 12) == 0 ? 1 : 0;
                const int ms = run.units.isEmpty() ? -1 : msPerKana + static_cast<int>(next() % 200) + (hard ? 200 : 0);
                run.units.append(KanaStroke { w, pos, kana, typed, misses, ms });
                run.keys += static_cast<int>(typed.size()) + misses;
                run.misses += misses;
                run.ms += std::max(ms, 0);
            }
        }
        run.words = entries;
        run.kana = static_cast<int>(run.units.size());
        // A test's figures are those of its whole time.
        if (testSeconds > 0)
            run.ms = testSeconds * 1000;
        return run;
    };
    PendingRuns pending;
    for (int d = days - 1; d >= 0; --d) {
        const QDate day = last.addDays(-d);
        pending.wordRuns << drill(QDateTime(day, QTime(7, 30 + d)), QStringLiteral("レベル2"), KanaInput::Romaji, 0, 10,
            420 - 10 * (days - d));
        pending.wordRuns << drill(QDateTime(day, QTime(7, 40 + d)), QStringLiteral("フレーズ"), KanaInput::Romaji, 60,
            28 + (days - d) % 4, 300);
        if (d % 2 == 0)
            pending.wordRuns << drill(QDateTime(day, QTime(20, 10 + d)), QStringLiteral("ことわざ"), KanaInput::Romaji,
                180, 80 + days - d, 300);
        if (d < 4)
            pending.wordRuns << drill(
                QDateTime(day, QTime(21, 5 + d)), QStringLiteral("ホーム段"), KanaInput::Kana, 0, 10, 900);
    }
    if (const Outcome outcome = StoreRuns(pending); !outcome.ok())
        return Fail(outcome.errorText);
    return 0;
}

// A few runs a day, as a learner types them: letters far from the home row are missed more often,
// and every letter takes about its share of the run's time.
int Sample(const QDate& last, int days)
{
    static const char* const targets[] = { "A-P", "Q-Z", "A-Z" };
    QList<PracticeRun> runs;
    unsigned seed = 7;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed;
    };
    for (int d = days - 1; d >= 0; --d) {
        const QDate day = last.addDays(-d);
        const int count = d % 3 == 2 ? 0 : 1 + d % 3;
        for (int r = 0; r < count; ++r) {
            const QString target = QString::fromLatin1(targets[(next() >> 8) % 3]);
            const int sec = 6 + static_cast<int>((next() >> 12) % 20) + (target == u"A-Z" ? 6 : 0);
            const QTime time(8 + r * 4, static_cast<int>((next() >> 4) % 60), static_cast<int>((next() >> 10) % 60));
            PracticeRun run { NewRunId(), QDateTime(day, time), target, sec, {} };
            const char first = target == u"Q-Z" ? 'Q' : 'A';
            const char end = target == u"A-P" ? 'P' : 'Z';
            const int letters = end - first + 1;
            for (char letter = first; letter <= end; ++letter) {
                const bool hard = letter == 'Q' || letter == 'Z' || letter == 'P' || letter == 'X' || letter == 'B';
                const int misses = static_cast<int>((next() >> 16) % (hard ? 3 : 9)) == 0 ? 1 : 0;
                const int ms = sec * 1000 / letters + static_cast<int>((next() >> 8) % 160) - 80 + (hard ? 120 : 0);
                run.letters.append(LetterStroke { letter, misses, letter == first ? -1 : ms });
            }
            runs.append(run);
        }
    }
    if (const Outcome outcome = StorePracticeRuns(runs); !outcome.ok())
        return Fail(outcome.errorText);
    if (const int status = SampleWords(last, days, next); status != 0)
        return status;
    return SampleKanaWords(last, days, next);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return Fail(QStringLiteral("usage: kf_dbtool count|last|words|wordruns|kana|setting|sample|japanese <db> ..."));
    if (const Outcome loaded = LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")); !loaded.ok())
        return Fail(loaded.errorText);
    if (const Outcome opened = OpenPracticeDb(args[1]); !opened.ok())
        return Fail(opened.errorText);
    int status = 2;
    if (args[0] == u"count")
        status = PrintRows(QStringLiteral("select count(*) from t_learn"));
    else if (args[0] == u"last")
        status = PrintRows(QStringLiteral(
            "select ymd || ' ' || hns || ' ' || target || ' ' || sec from t_learn order by rowid desc limit 1"));
    else if (args[0] == u"words")
        status = PrintRows(
            QStringLiteral("select (select count(*) from t_wordrun) || ' ' || (select count(*) from t_kana)"));
    else if (args[0] == u"wordruns")
        status = PrintRows(QStringLiteral(
            "select list || ' ' || kind || ' ' || coalesce(text_start, '-') || ' ' || words || ' ' || kana || ' ' ||\n"
            "       (select count(*) from t_kana where run = w.rowid)\n"
            "from t_wordrun w order by rowid"));
    else if (args[0] == u"kana")
        status = PrintRows(
            QStringLiteral("select list || ' ' || input || ' ' || words || ' ' || kana || ' ' ||\n"
                           "       (select group_concat(typed, '') from (select typed from t_kana where run = w.rowid\n"
                           "                                              order by word, pos))\n"
                           "from t_wordrun w where input = 'kana' order by rowid"));
    else if (args[0] == u"setting" && args.size() == 3)
        status = PrintRows(QStringLiteral("select value from t_setting where name = '%1'")
                               .arg(QString(args[2]).replace(u'\'', QStringLiteral("''"))));
    else if (args[0] == u"sample" && args.size() == 4)
        status = Sample(QDate::fromString(args[2], QStringLiteral("yyyy/MM/dd")), args[3].toInt());
    else if (args[0] == u"japanese" && args.size() == 4)
        status = SampleJapanese(QDate::fromString(args[2], QStringLiteral("yyyy/MM/dd")), args[3].toInt());
    ClosePracticeDb();
    return status;
}
