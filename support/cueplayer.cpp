#include "cueplayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDateTime>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <memory>

namespace keyflow {

namespace {
    // Only the two cues are ever played; the bound just keeps a stray caller from growing the cache.
    constexpr std::size_t MaxCachedCues = 16;
} // namespace

struct SoundEffectCuePlayer::Private {
    struct Cue {
        // One effect per file, kept loaded so that a repeated cue starts at once.
        std::unique_ptr<QSoundEffect> effect;
        // The file as it was when it was loaded; a changed file gets a fresh effect.
        QDateTime modified;
        qint64 size = -1;
        // The file could not be decoded: it beeps without being loaded again (and warned about
        // again) until it changes.
        bool broken = false;
    };

    std::map<QString, Cue> cues;
    QSoundEffect* current = nullptr;

    void load(const QString& path, Cue& cue, const QFileInfo& info)
    {
        cue.effect = std::make_unique<QSoundEffect>();
        cue.modified = info.lastModified();
        cue.size = info.size();
        cue.broken = false;
        QSoundEffect* effect = cue.effect.get();
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, effect, path] {
            if (effect->status() != QSoundEffect::Error)
                return;
            // With no audio device left the file itself is fine; it is loaded again next time.
            if (!QMediaDevices::defaultAudioOutput().isNull())
                cues[path].broken = true;
            if (current == effect) {
                current = nullptr;
                QApplication::beep();
            }
        });
        effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
};

SoundEffectCuePlayer::SoundEffectCuePlayer()
    : d(new Private)
{
    // Connecting to the sound system takes a moment and may log once where there is none: done
    // here, at start-up, rather than at the first key.
    QMediaDevices::defaultAudioOutput();
}

SoundEffectCuePlayer::~SoundEffectCuePlayer()
{
    delete d;
}

void SoundEffectCuePlayer::play(const QString& path)
{
    if (d->current) {
        d->current->stop();
        d->current = nullptr;
    }

    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        QApplication::beep();
        return;
    }
    // Without an output device a cue has nowhere to go; asking for one anyway only fills the log.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;

    if (d->cues.size() >= MaxCachedCues && d->cues.find(path) == d->cues.end())
        d->cues.clear();
    Private::Cue& cue = d->cues[path];
    const bool changed = cue.modified != info.lastModified() || cue.size != info.size();
    if (cue.broken && !changed) {
        QApplication::beep();
        return;
    }
    if (!cue.effect || changed || cue.effect->status() == QSoundEffect::Error
        || cue.effect->status() == QSoundEffect::Null)
        d->load(path, cue, info);

    QSoundEffect* effect = cue.effect.get();
    // A sample already known to be bad fails while its source is set.
    if (effect->status() == QSoundEffect::Error) {
        QApplication::beep();
        return;
    }
    // A cue still loading starts by itself as soon as its samples are ready.
    effect->setLoopCount(1);
    d->current = effect;
    effect->play();
}

} // namespace keyflow
