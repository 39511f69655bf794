#pragma once
// Playing a sound file of the program folder ("Sound/tc.wav"). The call
// returns when the sound has finished, so a sound played before an action
// is heard before it. On Linux the sound goes through `aplay` when it is
// installed; otherwise nothing is heard. Tests install a recorder instead.

#include <QString>
#include <functional>

namespace Sound {
using Recorder = std::function<void(const QString& relativePath)>;
// Plays the file at `relativePath` inside the program folder; a missing file is silent.
void play(const QString& relativePath);
// Replaces the player; an empty recorder restores it.
void setRecorder(const Recorder& recorder);
} // namespace Sound
