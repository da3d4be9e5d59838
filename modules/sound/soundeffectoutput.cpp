// The sound module: cues played with QSoundEffect.
#include "soundoutput.h"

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

    class SoundEffectOutput final : public SoundOutput {
    public:
        explicit SoundEffectOutput(std::function<void()> beep)
            : m_beep(std::move(beep))
        {
            // Connecting to the sound system takes a moment and may log once where there is none:
            // done when sound is first wanted rather than at a key.
            QMediaDevices::defaultAudioOutput();
        }

        void play(const QString& path) override;

    private:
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

        void load(const QString& path, Cue& cue, const QFileInfo& info);

        std::function<void()> m_beep;
        std::map<QString, Cue> m_cues;
        QSoundEffect* m_current = nullptr;
    };

    void SoundEffectOutput::load(const QString& path, Cue& cue, const QFileInfo& info)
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
                m_cues[path].broken = true;
            if (m_current == effect) {
                m_current = nullptr;
                m_beep();
            }
        });
        effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }

    void SoundEffectOutput::play(const QString& path)
    {
        if (m_current) {
            m_current->stop();
            m_current = nullptr;
        }

        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
            m_beep();
            return;
        }
        // Without an output device a cue has nowhere to go; asking for one anyway only fills the log.
        if (QMediaDevices::defaultAudioOutput().isNull())
            return;

        if (m_cues.size() >= MaxCachedCues && m_cues.find(path) == m_cues.end())
            m_cues.clear();
        Cue& cue = m_cues[path];
        const bool changed = cue.modified != info.lastModified() || cue.size != info.size();
        if (cue.broken && !changed) {
            m_beep();
            return;
        }
        if (!cue.effect || changed || cue.effect->status() == QSoundEffect::Error
            || cue.effect->status() == QSoundEffect::Null)
            load(path, cue, info);

        QSoundEffect* effect = cue.effect.get();
        // A sample already known to be bad fails while its source is set.
        if (effect->status() == QSoundEffect::Error) {
            m_beep();
            return;
        }
        // A cue still loading starts by itself as soon as its samples are ready.
        effect->setLoopCount(1);
        m_current = effect;
        effect->play();
    }

} // namespace

} // namespace keyflow

extern "C" Q_DECL_EXPORT keyflow::SoundOutput* keyflow_create_sound_output_v1(const std::function<void()>& beep)
{
    return new keyflow::SoundEffectOutput(beep);
}
