/*
 * Plays a program-folder sound through aplay and blocks until it ends, or hands the path to a
 * test's recorder instead.
 */
#include "core/platform/sound.h"

#include "core/platform/app.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
Sound::Recorder& recorder() {
    static Sound::Recorder r;
    return r;
}
// A sound longer than this is cut off rather than holding the window.
constexpr int MaxPlayMs = 10000;
} // namespace

void Sound::play(const QString& relativePath) {
    if (recorder()) {
        recorder()(relativePath);
        return;
    }
    const QString file = App::path(relativePath);
    if (!QFileInfo::exists(file)) return;
    const QString player = QStandardPaths::findExecutable("aplay");
    if (player.isEmpty()) return;
    QProcess p;
    p.start(player, {"-q", file});
    // After ten seconds the player is killed and given one more second to exit, so a long or stuck
    // sound frees the caller.
    if (!p.waitForFinished(MaxPlayMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
}

void Sound::setRecorder(const Recorder& r) {
    recorder() = r;
}
