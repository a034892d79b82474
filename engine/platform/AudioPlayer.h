#pragma once
// Sound effects and looping background music. The backend is SDL2_mixer on the hosts with
// audio, or a null backend that records every request (headless runs and tests).
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One request made of the audio player, as the null backend records it.
struct AudioEvent {
    std::string what;  // "preloadEffect", "playEffect", "stopEffect", "playMusic", "stopMusic", ...
    std::string file;
    float value = 0;  // volume or loop flag where meaningful
};

class AudioBackend;

class AudioPlayer {
public:
    static AudioPlayer& instance();
    // Installs the backend (the player owns it). Without one, the null backend is used.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    void preloadEffect(const std::string& file);
    // Returns a handle for stopEffect; 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false);
    // The same for a name the caller keeps (a constant): its string is made once, not per sound.
    unsigned playEffect(const char* file, bool loop = false);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    // What the null backend recorded (empty for a real backend).
    const std::vector<AudioEvent>& recordedEvents() const;
    void clearRecordedEvents();

    AudioPlayer();
    ~AudioPlayer();

private:
    const std::string& nameFor(const char* file);
    size_t knownIndex(const char* file);

    std::unique_ptr<AudioBackend> backend_;
    // Names of the sounds met so far (preloaded ones first), and which one each caller's
    // pointer last meant: a preloaded sound played through a kept name makes no string.
    std::vector<std::string> known_;
    std::vector<std::pair<const char*, size_t>> byPointer_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

}  // namespace eng
