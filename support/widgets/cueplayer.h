// The cue player that plays the windows' sound cues.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace keyflow {

// Plays a short wav file in the background. A new cue replaces one still playing; a file that
// cannot be played gives the platform's beep instead; nothing is ever reported.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual void play(const QString& path) = 0;
    // Readies the player for the cues to come, so that the first one does not wait; a player that
    // needs nothing ignores it.
    virtual void prepare() { }
};

// The production player. The sound system is reached through the sound module, a library of its own
// that is loaded only when sound is first wanted (prepare, or the first cue); until it is loaded, and
// wherever it cannot be, every cue is the beep.
class SoundEffectCuePlayer final : public CuePlayer {
public:
    // The module file (empty: the sound module in the program folder) and what stands in for a cue
    // (empty: the platform's beep).
    explicit SoundEffectCuePlayer(QString modulePath = {}, std::function<void()> beep = {});
    ~SoundEffectCuePlayer() override;
    SoundEffectCuePlayer(const SoundEffectCuePlayer&) = delete;
    SoundEffectCuePlayer& operator=(const SoundEffectCuePlayer&) = delete;

    void play(const QString& path) override;
    // Loads the sound module ahead of the first cue. It is tried once; a failure is not reported.
    void prepare() override;
    bool soundModuleLoaded() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Plays a cue (a bare name lies in the folder "wav" of the data root) in the background; never
// reports anything.
void PlaySoundCue(CuePlayer& player, const QString& name);

} // namespace keyflow
