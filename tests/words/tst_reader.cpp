// The reader module through its loader: readings of known sentences, unread words, and a missing
// dictionary or module.
#include "readermodule.h"
#include "textfile.h"
#include "textreadings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>

using namespace keyflow;

namespace {
const QString ModuleFolder = QStringLiteral(KEYFLOW_STAGE_DIR "/bin");

bool Mapped(const char* name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos)
            return true;
    }
    return false;
}

SentenceReader& SharedReader()
{
    static ReaderModule module(ModuleFolder);
    QString error;
    SentenceReader* reader = module.open(error);
    if (!reader)
        qFatal("%s", qPrintable(error));
    return *reader;
}
} // namespace

class TestReader : public QObject {
    Q_OBJECT

private slots:
    void openedAtTheFirstReading();
    void knownReadings_data();
    void knownReadings();
    void wordsOfASentence();
    void missing_data();
    void missing();
};

// Nothing of MeCab is loaded until a reading is asked for; this runs first, in a process that has
// never loaded it.
void TestReader::openedAtTheFirstReading()
{
    ReaderModule module(ModuleFolder);
    QVERIFY(!module.isOpen());
    QVERIFY(!Mapped("libmecab"));
    QString error;
    QVERIFY(module.open(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(Mapped("libmecab"));
    QVERIFY(Mapped("keyflow_reader"));
}

void TestReader::knownReadings_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("reading");
    QFile fixture(QStringLiteral(KEYFLOW_SOURCE_DIR "/tests/data/readings.tsv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(fixture.readAll()).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (line.startsWith(u'#') || fields.size() != 2)
            continue;
        QTest::newRow(qPrintable(fields[0])) << fields[0] << fields[1];
    }
}

// Each sentence goes the way a text's does: cleaned, read, its words' readings joined.
void TestReader::knownReadings()
{
    QFETCH(QString, sentence);
    QFETCH(QString, reading);
    const TextRead cleaned = CleanText(sentence.toUtf8(), QStringLiteral("fixture"));
    QVERIFY2(cleaned.error.isEmpty(), qPrintable(cleaned.error));
    const QList<TextWord> words = ReadWords(SharedReader(), cleaned.text);
    QCOMPARE(JoinReading(words), reading);
    for (const TextWord& word : words)
        QVERIFY2(!word.unread, qPrintable(word.surface));
}

// What the module itself answers: the surfaces give the sentence back, spaces included; a word the
// dictionary has no entry for has no reading; a particle keeps its written reading.
void TestReader::wordsOfASentence()
{
    const QString sentence = QStringLiteral("鬱は Hello World へ");
    const QList<ReaderWord> words = SharedReader().read(sentence);
    QString surfaces;
    for (const ReaderWord& word : words)
        surfaces += word.surface;
    QCOMPARE(surfaces, sentence);
    const QList<ReaderWord> expected {
        { QStringLiteral("鬱"), {} },
        { QStringLiteral("は"), QStringLiteral("は") },
        { QStringLiteral(" "), QStringLiteral(" ") },
        { QStringLiteral("Hello"), {} },
        { QStringLiteral(" "), QStringLiteral(" ") },
        { QStringLiteral("World"), {} },
        { QStringLiteral(" "), QStringLiteral(" ") },
        { QStringLiteral("へ"), QStringLiteral("へ") },
    };
    QCOMPARE(words, expected);

    // In the text's terms: the unknown kanji is unread, the latin words are typed as written.
    const QList<TextWord> read = ReadWords(SharedReader(), sentence);
    QVERIFY(read[0].unread);
    QCOMPARE(read[0].reading, QStringLiteral("鬱"));
    QCOMPARE(JoinReading(read), QStringLiteral("鬱は Hello World へ"));
    QCOMPARE(std::count_if(read.cbegin(), read.cend(), [](const TextWord& w) { return w.unread; }), 1);
}

void TestReader::missing_data()
{
    QTest::addColumn<bool>("moduleThere");
    QTest::addColumn<QString>("named"); // what the message names for the learner to install
    QTest::newRow("no dictionary") << true << QStringLiteral("mecab-ipadic-utf8");
    QTest::newRow("no module") << false << QStringLiteral("読みのモジュール");
}

// Where a part is missing the loader says so, in Japanese with what to install, and never crashes;
// a second try says the same.
void TestReader::missing()
{
    QFETCH(bool, moduleThere);
    QFETCH(QString, named);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    ReaderModule module(moduleThere ? ModuleFolder : empty.path(), empty.path() + QStringLiteral("/ipadic-utf8"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        QVERIFY(!module.open(error));
        QVERIFY(!module.isOpen());
        QVERIFY2(error.startsWith(QStringLiteral("文章の読みを作れません。")), qPrintable(error));
        QVERIFY2(error.contains(named), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
