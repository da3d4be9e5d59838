// Tests of the fingerprint of bytes and files.
#include "fingerprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

// The file's fingerprint, or an empty text when it cannot be read.
static QString FingerprintOfFile(const QString& path)
{
    QString fingerprint;
    if (!FileFingerprint(path, fingerprint).ok())
        return QString();
    return fingerprint;
}

// Qt Test runs each slot once per row of the _data slot of the same name. The rows share one
// temporary folder, so files from earlier rows are still there when later ones run.
class TestFingerprint : public QObject {
    Q_OBJECT

private slots:
    void fileFingerprint_data();
    void fileFingerprint();
    void oneByteChangeAltersIt_data();
    void oneByteChangeAltersIt();
    void unreadablePaths_data();
    void unreadablePaths();
    void agreesWithStepByStepSums_data();
    void agreesWithStepByStepSums();

private:
    QString writeFile(const QByteArray& bytes);
    QTemporaryDir m_dir;
    // Counts the files asked for, so that each call of writeFile gets a name of its own (f1.bin,
    // f2.bin) and no row reads another's bytes.
    int m_files = 0;
};

// Returns the new file's path, or an empty text when it cannot be opened or written in full. The
// QFile closes on return, which flushes its buffer before the caller reads the file back.
QString TestFingerprint::writeFile(const QByteArray& bytes)
{
    QString path = m_dir.filePath(QStringLiteral("f%1.bin").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void TestFingerprint::fileFingerprint_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("0000-0000-0000");
    // Length 4; plain sum 1+2+3+4 = 10 = 0x000A; weighted 1*7 + 2*131 + 3*251 + 4*7 = 1050 = 0x041A.
    QTest::newRow("four small bytes") << QByteArray("\x01\x02\x03\x04", 4) << QStringLiteral("0004-000A-041A");
    // Length 255 = 0xFF; plain 255*255 = 65025 = 0xFE01, still below 65521;
    // weighted 85 * 255*(7+131+251) = 8431575, less 128 * 65521 = 44887 = 0xAF57.
    QTest::newRow("255 bytes of FF") << QByteArray(255, '\xFF') << QStringLiteral("00FF-FE01-AF57");
    // Length 300 = 0x12C; plain 300*255 = 76500, less 65521 = 10979 = 0x2AE3;
    // weighted 100 * 255*389 = 9919500, less 151 * 65521 = 25829 = 0x64E5.
    QTest::newRow("300 bytes of FF") << QByteArray(300, '\xFF') << QStringLiteral("012C-2AE3-64E5");
    // 70000 = 0x11170: only the last four digits of the length remain; all sums stay 0.
    QTest::newRow("70000 zero bytes") << QByteArray(70000, '\0') << QStringLiteral("1170-0000-0000");
}

void TestFingerprint::fileFingerprint()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QVERIFY(m_dir.isValid());
    const QString path = writeFile(bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(FingerprintOfFile(path), expected);
    QCOMPARE(FingerprintOf(bytes), expected);
}

void TestFingerprint::oneByteChangeAltersIt_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<char>("value");
    QTest::newRow("first byte") << 0 << 'b';
    QTest::newRow("middle byte") << 500 << '\x7F';
    QTest::newRow("last byte") << 999 << '\0';
}

void TestFingerprint::oneByteChangeAltersIt()
{
    QFETCH(int, position);
    QFETCH(char, value);
    // The letters repeat every 26 places, so the rows replace 'a' at 0, 'g' at 500 (500 % 26 = 6)
    // and 'l' at 999 (999 % 26 = 11).
    QByteArray bytes(1000, 'a');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    const QString before = FingerprintOfFile(writeFile(bytes));
    // A row whose value already stood at its position would change nothing, and the comparison
    // below would fail for the wrong reason.
    QVERIFY(bytes[position] != value);
    bytes[position] = value;
    const QString after = FingerprintOfFile(writeFile(bytes));
    // Three groups of four digits and two hyphens; an unreadable file gives an empty text and
    // fails here.
    QCOMPARE(after.size(), 14);
    QVERIFY2(after != before, qPrintable(after));
    // The first group holds the length, 1000 = 03E8 both times, so the difference must lie in the
    // sums.
    QCOMPARE(after.left(4), before.left(4));
}

void TestFingerprint::unreadablePaths_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing file") << QStringLiteral("missing.bin");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestFingerprint::unreadablePaths()
{
    QFETCH(QString, relative);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
    // Filled beforehand, so that the last check proves a failed read empties the text and leaves
    // no old fingerprint behind.
    QString fingerprint = QStringLiteral("left from before");
    const Outcome read = FileFingerprint(m_dir.filePath(relative), fingerprint);
    QVERIFY(!read.ok());
    QVERIFY(!read.errorText.isEmpty());
    QCOMPARE(fingerprint, QString());
}

// The sums computed the slow way: each addition followed by one subtraction when the running sum
// reaches the modulus.
static QString stepByStep(const QByteArray& bytes)
{
    qint32 plain = 0;
    qint32 weighted = 0;
    for (qsizetype p = 0; p < bytes.size(); ++p) {
        // Where char is signed, 0xFF would otherwise count as -1 instead of 255.
        const qint32 value = static_cast<unsigned char>(bytes[p]);
        plain += value;
        if (plain >= FingerprintModulus)
            plain -= FingerprintModulus;
        // One subtraction is enough: the largest step is 255 * 251 = 64005, below the modulus of
        // 65521, so the sum is under twice the modulus before it.
        weighted += value * FingerprintWeights[p % 3];
        if (weighted >= FingerprintModulus)
            weighted -= FingerprintModulus;
    }
    // Pads with zeros and keeps the last four digits: 10 gives 000A, and 0x11170 gives 1170.
    const auto group = [](qint64 v) { return (QStringLiteral("000") + QString::number(v, 16).toUpper()).right(4); };
    return group(bytes.size()) + u'-' + group(plain) + u'-' + group(weighted);
}

void TestFingerprint::agreesWithStepByStepSums_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(300001, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run. The unsigned product wraps at 32 bits, and
    // the top byte is taken because the low bits of such a generator repeat after short periods.
    quint32 seed = 12345;
    for (char& c : random) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    QTest::newRow("one byte") << QByteArray(1, '\xff');
    QTest::newRow("two bytes") << QByteArray("\xff\xfe", 2);
    QTest::newRow("all 0xFF, 1 MB") << QByteArray(1 << 20, '\xff');
    // Sums that pass the modulus many times over.
    QTest::newRow("all 0xFF, 7 MB and a few bytes") << QByteArray((7 << 20) + 5, '\xff');
    QTest::newRow("random, length not a multiple of three") << random;
    // 300000 bytes, a multiple of three, so the weights end on a complete round; the row above
    // ends one byte into a new one.
    QTest::newRow("random, one byte shorter") << random.chopped(1);
}

void TestFingerprint::agreesWithStepByStepSums()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(FingerprintOf(bytes), stepByStep(bytes));
    // The file is read in pieces whose size is no multiple of three.
    const QString path = writeFile(bytes);
    QVERIFY(!path.isEmpty());
    // Weights follow the position in the whole file, so starting them afresh with a piece would
    // give a different third group here.
    QCOMPARE(FingerprintOfFile(path), stepByStep(bytes));
}

QTEST_GUILESS_MAIN(TestFingerprint)
#include "tst_fingerprint.moc"
