/*
 * Forwards sound requests to one owned backend, which the constructor and setBackend keep from
 * being null by falling back to the null backend. The volumes are clamped and kept here, so a
 * newly installed backend starts with the current ones. Effects named by a C string go through two
 * tables, first by the caller's pointer and then by the text, to reach a string that already
 * exists.
 */
#include "engine/platform/AudioPlayer.h"

#include "engine/platform/AudioBackend.h"

namespace eng {

namespace {
const std::vector<AudioEvent> kNoEvents;

// NaN fails both comparisons and comes out as 0; 1.5 gives 1 and -0.2 gives 0.
float clampVolume(float v) { return v > 1 ? 1 : (v > 0 ? v : 0); }
}  // namespace

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer player;
    return player;
}

// Room for every sound of a battle and every place that plays one, made with the player.
constexpr size_t kKnownSounds = 64;
constexpr size_t kSoundCallers = 256;

AudioPlayer::AudioPlayer() : backend_(createNullAudioBackend()) {
    known_.reserve(kKnownSounds);
    byPointer_.reserve(kSoundCallers);
}
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : createNullAudioBackend();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setBackgroundMusicVolume(musicVolume_);
    // Cleared last, so a recording backend does not start with the two volume requests made just
    // above.
    backend_->clearRecordedEvents();
}

void AudioPlayer::preloadEffect(const std::string& file) {
    knownIndex(file.c_str());
    backend_->preloadEffect(file);
}
unsigned AudioPlayer::playEffect(const std::string& file, bool loop) { return backend_->playEffect(file, loop); }
unsigned AudioPlayer::playEffect(const char* file, bool loop) {
    // Not one conditional expression: that would copy the kept name into a new string.
    if (!file) return backend_->playEffect(std::string(), loop);
    return backend_->playEffect(nameFor(file), loop);
}

// Searches by text and appends an unknown name. Nothing removes or reorders known_, so the indices
// kept in byPointer_ stay valid. The pointer must not be null.
size_t AudioPlayer::knownIndex(const char* file) {
    for (size_t i = 0; i < known_.size(); ++i) {
        if (known_[i] == file) return i;
    }
    known_.emplace_back(file);
    return known_.size() - 1;
}

// The result refers into known_, which may reallocate once it outgrows its reserve: use it before
// another name is added.
const std::string& AudioPlayer::nameFor(const char* file) {
    for (auto& [key, index] : byPointer_) {
        if (key != file) continue;
        // The text under a pointer may change (a buffer reused): the name follows it.
        if (known_[index] != file) index = knownIndex(file);
        return known_[index];
    }
    const size_t index = knownIndex(file);
    // Equal texts at two addresses get two entries here that share one index.
    byPointer_.emplace_back(file, index);
    return known_[index];
}
void AudioPlayer::stopEffect(unsigned handle) {
    if (handle != 0) backend_->stopEffect(handle);
}
void AudioPlayer::stopAllEffects() { backend_->stopAllEffects(); }

void AudioPlayer::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend_->setEffectsVolume(effectsVolume_);
}
float AudioPlayer::getEffectsVolume() const { return effectsVolume_; }

void AudioPlayer::preloadBackgroundMusic(const std::string& file) { backend_->preloadBackgroundMusic(file); }
void AudioPlayer::playBackgroundMusic(const std::string& file, bool loop) { backend_->playBackgroundMusic(file, loop); }
void AudioPlayer::stopBackgroundMusic() { backend_->stopBackgroundMusic(); }
void AudioPlayer::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
void AudioPlayer::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
bool AudioPlayer::isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend_->setBackgroundMusicVolume(musicVolume_);
}
float AudioPlayer::getBackgroundMusicVolume() const { return musicVolume_; }

const std::vector<AudioEvent>& AudioPlayer::recordedEvents() const {
    const std::vector<AudioEvent>* events = backend_->recordedEvents();
    return events ? *events : kNoEvents;
}

void AudioPlayer::clearRecordedEvents() { backend_->clearRecordedEvents(); }

}  // namespace eng
