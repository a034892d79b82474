/*
 * Stands in for a real audio device: it makes no sound, but answers as if requests succeeded and,
 * when recording, logs each one as an event. Music is modelled by two flags, loaded and playing,
 * which the play, stop, pause and resume calls move. The log can be read and cleared through the
 * backend interface.
 */
#include "engine/platform/AudioBackend.h"

namespace eng {

namespace {

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(bool recording) : recording_(recording) {}
    void preloadEffect(const std::string& file) override { record("preloadEffect", file, 0); }
    unsigned playEffect(const std::string& file, bool loop) override {
        record("playEffect", file, loop ? 1.0f : 0.0f);
        // Starts at 1, so the first handles are never the 0 that the mixer backend returns for a
        // sound that didn't start.
        return ++lastHandle_;
    }
    void stopEffect(unsigned handle) override { record("stopEffect", "", static_cast<float>(handle)); }
    void stopAllEffects() override { record("stopAllEffects", "", 0); }
    void setEffectsVolume(float volume) override { record("setEffectsVolume", "", volume); }

    void preloadBackgroundMusic(const std::string& file) override { record("preloadBackgroundMusic", file, 0); }
    void playBackgroundMusic(const std::string& file, bool loop) override {
        record("playMusic", file, loop ? 1.0f : 0.0f);
        // Nothing here times the piece, so even one that isn't looped counts as playing until it
        // is paused or stopped.
        musicLoaded_ = true;
        musicPlaying_ = true;
    }
    void stopBackgroundMusic() override {
        record("stopMusic", "", 0);
        musicLoaded_ = false;
        musicPlaying_ = false;
    }
    void pauseBackgroundMusic() override {
        record("pauseMusic", "", 0);
        musicPlaying_ = false;
    }
    void resumeBackgroundMusic() override {
        record("resumeMusic", "", 0);
        // Resuming after a stop, or before any play, must not report music.
        musicPlaying_ = musicLoaded_;
    }
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override { record("setMusicVolume", "", volume); }

    // A backend that doesn't record returns an empty list, not null. The pointer is to the live
    // log, which later requests change.
    const std::vector<AudioEvent>* recordedEvents() const override { return &events_; }
    void clearRecordedEvents() override { events_.clear(); }

private:
    void record(const char* what, const std::string& file, float value) {
        if (!recording_) return;
        AudioEvent event;
        event.what = what;
        event.file = file;
        event.value = value;
        // A long headless run records for ever: keep the most recent requests only.
        if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
        // At 4096 events the oldest 2048 go, so this one becomes number 2049. Dropping half at
        // once spares shifting the whole list on each request.
        events_.push_back(std::move(event));
    }

    static constexpr size_t kMaxEvents = 4096;

    std::vector<AudioEvent> events_;
    bool recording_;
    unsigned lastHandle_ = 0;
    bool musicLoaded_ = false;
    bool musicPlaying_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> createNullAudioBackend() { return std::make_unique<NullAudioBackend>(true); }
std::unique_ptr<AudioBackend> createSilentAudioBackend() { return std::make_unique<NullAudioBackend>(false); }

}  // namespace eng
