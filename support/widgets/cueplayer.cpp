// The cue player: the sound module, loaded on the first cue, or the beep where it cannot be.
#include "cueplayer.h"

#include "paths.h"
#include "soundoutput.h"

#include <QApplication>
#include <QLibrary>

namespace keyflow {

struct SoundEffectCuePlayer::Private {
    QString modulePath;
    std::function<void()> beep;
    bool tried = false;
    // Never unloaded: the sound system's threads may outlive the output by a moment.
    QLibrary module;
    std::unique_ptr<SoundOutput> output;

    void load()
    {
        if (tried)
            return;
        tried = true;
        // The very file the start verified, by its whole name: never another name the loader would try.
        module.setFileName(modulePath.isEmpty()
                ? ProgramFolder() + PathSeparator + QStringLiteral("libkeyflow_sound.so")
                : modulePath);
        if (!module.load())
            return;
        const auto create = reinterpret_cast<CreateSoundOutputFunction>(module.resolve(CreateSoundOutputName));
        if (create)
            output.reset(create(beep));
    }
};

SoundEffectCuePlayer::SoundEffectCuePlayer(QString modulePath, std::function<void()> beep)
    : d(std::make_unique<Private>())
{
    d->modulePath = std::move(modulePath);
    d->beep = beep ? std::move(beep) : [] { QApplication::beep(); };
}

SoundEffectCuePlayer::~SoundEffectCuePlayer() = default;

void SoundEffectCuePlayer::play(const QString& path)
{
    d->load();
    if (!d->output) {
        d->beep();
        return;
    }
    d->output->play(path);
}

void SoundEffectCuePlayer::prepare()
{
    d->load();
}

bool SoundEffectCuePlayer::soundModuleLoaded() const
{
    return d->output != nullptr;
}

void PlaySoundCue(CuePlayer& player, const QString& name)
{
    player.play(CuePath(name, DataRoot()));
}

} // namespace keyflow
