#include "cueplayer.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

namespace {
const QString StartCue = QStringLiteral(KEYFLOW_STAGE_DIR "/wav/start.wav");
const QString NotifyCue = QStringLiteral(KEYFLOW_STAGE_DIR "/wav/notify.wav");
} // namespace

// Where no audio device exists these can only show that playing never blocks, crashes or
// complains; with one they also play.
class TestCuePlayer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void stagedCuesPlayQuietly();
    void unplayableFilesAreHarmless();
    void playerGoesAwayMidCue();
};

void TestCuePlayer::init()
{
    QVERIFY(QFile::exists(StartCue));
    QVERIFY(QFile::exists(NotifyCue));
}

void TestCuePlayer::stagedCuesPlayQuietly()
{
    // Connecting to the sound system may log once, when the player is made; playing logs nothing.
    SoundEffectCuePlayer player;
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // A burst of cues as fast typing makes them: each replaces the one before.
    for (int i = 0; i < 5; ++i) {
        player.play(StartCue);
        player.play(StartCue);
        player.play(NotifyCue);
        QTest::qWait(20);
    }
    player.play(StartCue);
    QTest::qWait(200);
    player.play(NotifyCue);
    QTest::qWait(300);
}

void TestCuePlayer::unplayableFilesAreHarmless()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString garbage = dir.filePath(QStringLiteral("garbage.wav"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF this is no wave at all");
    file.close();

    SoundEffectCuePlayer player;
    for (int i = 0; i < 3; ++i) {
        player.play(dir.filePath(QStringLiteral("missing.wav")));
        player.play(QString());
        player.play(dir.path());
        player.play(garbage);
        QTest::qWait(50);
    }
    // A good cue still plays after the bad ones.
    player.play(StartCue);
    QTest::qWait(100);
}

void TestCuePlayer::playerGoesAwayMidCue()
{
    {
        SoundEffectCuePlayer player;
        player.play(NotifyCue);
        QTest::qWait(30);
    }
    QTest::qWait(100);
}

QTEST_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"
