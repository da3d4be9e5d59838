// Tests of the generated sound cues.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Checks the sound cues that the build has staged, and how their generator fails. stagedCue()
// reads a whole file, compares its 44-byte WAV header field by field, and then uses the data size
// from the header to judge the length and loudness of the samples. unwritableFolderFails() runs
// the generator as a child process.
class TestWavGen : public QObject {
    Q_OBJECT

private slots:
    void stagedCue_data();
    void stagedCue();
    void unwritableFolderFails();
};

namespace {
// Reads at a byte offset in the file's byte order, whatever the machine's own. The offset is not
// checked, so the caller must know that the bytes are there.
quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
} // namespace

void TestWavGen::stagedCue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("start tick") << QStringLiteral("start.wav") << 30 << 60;
    QTest::newRow("notify buzz") << QStringLiteral("notify.wav") << 120 << 200;
}

void TestWavGen::stagedCue()
{
    QFETCH(QString, name);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFile file(QStringLiteral(KEYFLOW_STAGE_DIR "/wav/") + name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    // The header takes 12 + 24 + 8 bytes, so this keeps the fixed offsets below inside the array
    // and demands some sample data.
    QVERIFY(b.size() > 44);

    QCOMPARE(b.mid(0, 4), QByteArray("RIFF"));
    // The RIFF size leaves out the tag and the size field itself, 8 bytes.
    QCOMPARE(le32(b, 4), quint32(b.size() - 8));
    QCOMPARE(b.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(b.mid(12, 4), QByteArray("fmt "));
    QCOMPARE(le32(b, 16), 16u);
    QCOMPARE(le16(b, 20), 1u); // PCM
    QCOMPARE(le16(b, 22), 1u); // mono
    QCOMPARE(le32(b, 24), 44100u);
    QCOMPARE(le32(b, 28), 88200u); // bytes per second
    QCOMPARE(le16(b, 32), 2u); // bytes per sample frame
    QCOMPARE(le16(b, 34), 16u);
    QCOMPARE(b.mid(36, 4), QByteArray("data"));
    const quint32 dataBytes = le32(b, 40);
    QCOMPARE(dataBytes, quint32(b.size() - 44));
    QCOMPARE(dataBytes % 2, 0u);

    const qsizetype samples = dataBytes / 2;
    // The division rounds down: 2205 samples are 50 ms.
    const int ms = int(samples * 1000 / 44100);
    QVERIFY2(ms >= minMs && ms <= maxMs, qPrintable(QString::number(ms)));

    // Loud enough to hear, not clipped, and ending quietly so that it stops without a click.
    int peak = 0;
    // Widening to int before qAbs matters for -32768, whose positive value does not fit in 16
    // bits; it becomes 32768 and fails as clipped.
    for (qsizetype i = 0; i < samples; ++i)
        peak = qMax(peak, qAbs(int(qFromLittleEndian<qint16>(b.constData() + 44 + 2 * i))));
    QVERIFY2(peak > 8000 && peak < 32767, qPrintable(QString::number(peak)));
    const int last = qAbs(int(qFromLittleEndian<qint16>(b.constData() + b.size() - 2)));
    QVERIFY2(last < 1000, qPrintable(QString::number(last)));
}

void TestWavGen::unwritableFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess gen;
    // The folder named here is never created, so the generator has nowhere to write.
    gen.start(QStringLiteral(KF_WAVGEN), { dir.filePath(QStringLiteral("missing")) });
    QVERIFY(gen.waitForFinished(30000));
    QCOMPARE(gen.exitCode(), 1);
    QVERIFY(!gen.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestWavGen)
#include "tst_wavgen.moc"
