#pragma once
// What the audio player asks of a sound device. File names are resource names (resolved by
// FileUtils inside the backend); volumes run from 0 to 1.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioPlayer.h"

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns a handle unique for this playback, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    // Stopping a handle that already finished (or was reused) does nothing.
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    // Requests recorded so far (only the null backend records).
    virtual const std::vector<AudioEvent>* recordedEvents() const { return nullptr; }
    virtual void clearRecordedEvents() {}
};

// Records every request and keeps the music state, plays nothing.
std::unique_ptr<AudioBackend> createNullAudioBackend();
// The same without the record: a headless game run, where nobody reads it.
std::unique_ptr<AudioBackend> createSilentAudioBackend();
// SDL2_mixer on the default audio device; null when no device can be opened.
std::unique_ptr<AudioBackend> createMixerAudioBackend();
// The mixer when a device opens, else the null backend, without a word: machines without
// sound (CI, servers) play silently.
std::unique_ptr<AudioBackend> createDefaultAudioBackend();

}  // namespace eng
