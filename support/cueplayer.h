#pragma once

#include <QString>

namespace keyflow {

// Plays a short wav file in the background. A new cue replaces one still playing; a file that
// cannot be played gives the platform's beep instead; nothing is ever reported.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual void play(const QString& path) = 0;
};

// The production player, built on QSoundEffect.
class SoundEffectCuePlayer final : public CuePlayer {
public:
    SoundEffectCuePlayer();
    ~SoundEffectCuePlayer() override;
    void play(const QString& path) override;

private:
    struct Private;
    Private* d;
};

} // namespace keyflow
