// The interface between the program and the sound module.
#pragma once

#include <QString>

#include <functional>

namespace keyflow {

// What the sound module gives the program: cues played through the sound system. The module is a
// library of its own, loaded only when sound is wanted, so that nothing of the sound system is
// loaded or connected before.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Stops any cue still playing and plays the file once in the background; a file that cannot be
    // played gives the beep instead. Nothing is reported.
    virtual void play(const QString& path) = 0;
};

// The module's one exported function: a new output that calls `beep` wherever a cue cannot play.
using CreateSoundOutputFunction = SoundOutput* (*)(const std::function<void()>& beep);
inline constexpr char CreateSoundOutputName[] = "keyflow_create_sound_output_v1";

} // namespace keyflow
