// Tests of the cue player and the loading of the sound module.
#include "cueplayer.h"
#include "paths.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

namespace {
const QString StartCue = QStringLiteral(KEYFLOW_STAGE_DIR "/wav/start.wav");
const QString NotifyCue = QStringLiteral(KEYFLOW_STAGE_DIR "/wav/notify.wav");
const QString SoundModule = QStringLiteral(KEYFLOW_SOUND_MODULE);

// Whether a shared object whose file name contains the text is mapped into this process.
bool Mapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

class RecordingPlayer final : public CuePlayer {
public:
    void play(const QString& path) override { paths << path; }
    QStringList paths;
};
} // namespace

// Where no audio device exists these can only show that playing never blocks, crashes or
// complains; with one they also play.
class TestCuePlayer : public QObject {
    Q_OBJECT

private slots:
    void init();
    // These two run first: once loaded, the sound module stays loaded in the process.
    void fallbackBeeps_data();
    void fallbackBeeps();
    void soundLoadedOnlyWhenDue_data();
    void soundLoadedOnlyWhenDue();
    void missingCueBeeps();
    void stagedCuesPlayQuietly();
    void unplayableFilesAreHarmless();
    void playerGoesAwayMidCue();
    void playSoundCue();
};

void TestCuePlayer::init()
{
    QVERIFY(QFile::exists(StartCue));
    QVERIFY(QFile::exists(NotifyCue));
    QVERIFY(QFile::exists(SoundModule));
}

void TestCuePlayer::fallbackBeeps_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("no module file") << QStringLiteral(KEYFLOW_STAGE_DIR "/bin/missing_sound.so");
    QTest::newRow("not a library") << StartCue;
    QTest::newRow("a library without the factory") << QStringLiteral(KEYFLOW_STAGE_DIR "/bin/libsqlite3.so.0");
}

// Where the sound module cannot be loaded every cue, good or missing, is the beep, and nothing of the
// sound system is loaded.
void TestCuePlayer::fallbackBeeps()
{
    QFETCH(QString, module);
    int beeps = 0;
    SoundEffectCuePlayer player(module, [&beeps] { ++beeps; });
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    player.prepare();
    QVERIFY(!player.soundModuleLoaded());
    player.play(StartCue);
    player.play(NotifyCue);
    player.play(QStringLiteral(KEYFLOW_STAGE_DIR "/wav/missing.wav"));
    QCOMPARE(beeps, 3);
    QVERIFY(!Mapped("libQt6Multimedia"));
    QVERIFY(!Mapped("keyflow_sound"));
}

void TestCuePlayer::soundLoadedOnlyWhenDue_data()
{
    QTest::addColumn<bool>("ticked"); // the learner ticks sound on before the first cue
    QTest::newRow("at the first cue") << false;
    QTest::newRow("when sound is ticked") << true;
}

void TestCuePlayer::soundLoadedOnlyWhenDue()
{
    QFETCH(bool, ticked);
    const bool before = Mapped("libQt6Multimedia");
    SoundEffectCuePlayer player(SoundModule);
    QVERIFY(!player.soundModuleLoaded());
    // The first row runs in a process that has never loaded it.
    if (!ticked) {
        QVERIFY(!before);
        QVERIFY(!Mapped("keyflow_sound"));
    }
    if (ticked)
        player.prepare();
    else
        player.play(StartCue);
    QVERIFY(player.soundModuleLoaded());
    QVERIFY(Mapped("libQt6Multimedia"));
    QVERIFY(Mapped("keyflow_sound"));
    player.play(NotifyCue);
    QTest::qWait(50);
}

void TestCuePlayer::missingCueBeeps()
{
    int beeps = 0;
    SoundEffectCuePlayer player(SoundModule, [&beeps] { ++beeps; });
    player.play(QStringLiteral(KEYFLOW_STAGE_DIR "/wav/missing.wav"));
    QVERIFY(player.soundModuleLoaded());
    QCOMPARE(beeps, 1);
    player.play(QString());
    QCOMPARE(beeps, 2);
}

void TestCuePlayer::stagedCuesPlayQuietly()
{
    // Connecting to the sound system may log once, when the module is loaded; playing logs nothing.
    SoundEffectCuePlayer player(SoundModule);
    player.prepare();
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

    SoundEffectCuePlayer player(SoundModule);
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
        SoundEffectCuePlayer player(SoundModule);
        player.play(NotifyCue);
        QTest::qWait(30);
    }
    QTest::qWait(100);
}

void TestCuePlayer::playSoundCue()
{
    RecordingPlayer player;
    PlaySoundCue(player, QStringLiteral("start.wav"));
    PlaySoundCue(player, QStringLiteral("/elsewhere/notify.wav"));
    PlaySoundCue(player, QStringLiteral("start.wav"));
    const QStringList expected { DataRoot() + QStringLiteral("/wav/start.wav"), QStringLiteral("/elsewhere/notify.wav"),
        DataRoot() + QStringLiteral("/wav/start.wav") };
    QCOMPARE(player.paths, expected);
}

QTEST_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"
