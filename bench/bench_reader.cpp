// The readings of a learner's text: a 10 000-character text made ready to type (read, split, every
// sentence read by MeCab, the readings file written) in a process that has not loaded MeCab yet, and
// the largest text the program takes, in the same way.
//   bench_reader [rounds]      runs itself once per round for the cold figure, then the largest text
//   bench_reader --once <text> prints the milliseconds of one cold preparation of the text
#include "figures.h"
#include "kanatable.h"
#include "readermodule.h"
#include "textfile.h"
#include "textprepare.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace keyflow;
using keyflow::bench::Median;

namespace {

constexpr double TargetMs = 300.0;
const QString ModuleFolder = QStringLiteral(KEYFLOW_STAGE_DIR "/bin");

// Sentences of the shipped lists' words and phrases, joined by particles, a 、 now and then, five
// sentences a line, until the text has `characters` characters.
QString MakeText(qsizetype characters, QString& error)
{
    KanaTable table;
    if (const Outcome read = table.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv")); !read.ok()) {
        error = read.errorText;
        return {};
    }
    QList<Word> words;
    for (const char* name : { "2-all-rows.tsv", "4-long.tsv" }) {
        WordListRead read;
        if (!ReadWordList(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + QLatin1String(name), table, read).ok())
            continue;
        words += read.words;
    }
    if (words.isEmpty()) {
        error = QStringLiteral("no shipped words");
        return {};
    }
    const QStringList particles { QStringLiteral("は"), QStringLiteral("が"), QStringLiteral("を"),
        QStringLiteral("に"), QStringLiteral("で"), QStringLiteral("と"), QStringLiteral("の") };
    QString text;
    quint32 seed = 12345;
    auto next = [&seed](quint32 bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int sentence = 1; text.size() < characters; ++sentence) {
        const int parts = 3 + int(next(4));
        for (int part = 0; part < parts; ++part) {
            text += words[next(quint32(words.size()))].surface + particles[next(quint32(particles.size()))];
            if (part == 1 && next(2) == 0)
                text += u'、';
        }
        text += words[next(quint32(words.size()))].surface + QStringLiteral("です。");
        if (sentence % 5 == 0)
            text += u'\n';
    }
    text.truncate(characters);
    return text;
}

bool WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

// One preparation from a fresh readings file; the module is loaded and MeCab opened within it where
// this process has not done so before.
double PrepareOnce(const QString& textPath, qsizetype& lines)
{
    QFile::remove(YomiPath(textPath));
    QElapsedTimer timer;
    timer.start();
    ReaderModule module(ModuleFolder);
    const PreparedText prepared = PrepareText(textPath, [&module](QString& error) { return module.open(error); });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!prepared.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(prepared.error));
        std::exit(1);
    }
    lines = prepared.yomi.lines.size();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    qsizetype lines = 0;
    if (arguments.value(1) == u"--once") {
        std::printf("%.2f\n", PrepareOnce(arguments.value(2), lines));
        return 0;
    }
    const int rounds = std::max(1, arguments.value(1, QStringLiteral("11")).toInt());
    QTemporaryDir dir;
    QString error;
    const QString text = MakeText(10000, error);
    const QString small = dir.filePath(QStringLiteral("text-10000.txt"));
    if (!dir.isValid() || text.isEmpty() || !WriteFile(small, text)) {
        std::fprintf(stderr, "cannot make the text: %s\n", qPrintable(error));
        return 1;
    }

    std::vector<double> cold;
    cold.reserve(std::size_t(rounds));
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--once"), small });
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::fprintf(stderr, "a cold round failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        cold.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    PrepareOnce(small, lines); // loads MeCab in this process
    std::vector<double> warm;
    warm.reserve(std::size_t(rounds));
    for (int round = 0; round < rounds; ++round)
        warm.push_back(PrepareOnce(small, lines));
    std::printf("10 000 characters, %lld lines: %.1f ms with MeCab loaded (median of %d cold processes, max %.1f), "
                "%.1f ms once loaded\n",
        static_cast<long long>(lines), Median(cold), rounds, *std::max_element(cold.begin(), cold.end()), Median(warm));

    // The largest text taken, in UTF-8 bytes just below the limit.
    const QString large = dir.filePath(QStringLiteral("text-large.txt"));
    QString big = MakeText(MaxTextBytes / 3 - 1000, error);
    if (!WriteFile(large, big)) {
        std::fprintf(stderr, "cannot write the large text\n");
        return 1;
    }
    std::vector<double> largeMs;
    for (int round = 0; round < std::min(rounds, 3); ++round)
        largeMs.push_back(PrepareOnce(large, lines));
    std::printf("%lld characters (%.2f MiB), %lld lines: %.0f ms\n", static_cast<long long>(big.size()),
        double(big.toUtf8().size()) / (1024 * 1024), static_cast<long long>(lines), Median(largeMs));

    const bool met = Median(cold) < TargetMs;
    std::printf("target: 10 000 characters < %.0f ms including loading MeCab: %s\n", TargetMs, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
