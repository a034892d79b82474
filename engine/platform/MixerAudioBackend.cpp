/*
 * Plays effects and music through SDL_mixer, and falls back to the null backend when no audio
 * device opens. Effects are decoded whole into a cache that lasts as long as the backend, while
 * one music object at a time streams from file bytes held in memory. playEffect returns a handle
 * that ties a channel to one play, and stopEffect acts only while that channel still holds the
 * same handle. Changing the music frees the old object first and only then drops the bytes no
 * longer wanted.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "engine/platform/AssetReport.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

// Handles keep channel + 1 in their low 8 bits, so this must not exceed 255.
constexpr int kChannels = 32;

// The negated test also sends NaN to 0, where volume <= 0 would let it through to the cast.
// Between the ends, adding 0.5 rounds to the nearest step: with a maximum of 128, 0.3 gives 38.4 +
// 0.5, cut to 38.
int toMixerVolume(float volume) {
    if (!(volume > 0)) return 0;
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override {
        // Playback stops before its data is freed, and all data is freed before the device closes.
        // The bytes in musicBytes_ outlive music_, which reads from them.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& kv : chunks_)
            if (kv.second) Mix_FreeChunk(kv.second);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static std::unique_ptr<AudioBackend> open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // Undoes the init above by hand, as there is no object yet whose destructor would do
            // it.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_AllocateChannels(kChannels);
        // The constructor is private, out of reach of std::make_unique.
        return std::unique_ptr<AudioBackend>(new MixerAudioBackend());
    }

    void preloadEffect(const std::string& file) override { chunkFor(file); }

    unsigned playEffect(const std::string& file, bool loop) override {
        Mix_Chunk* chunk = chunkFor(file);
        if (!chunk) return 0;
        // The first -1 asks for any free channel; the last argument counts repeats, so 0 plays
        // once. With no channel free the result is -1 and the caller gets handle 0.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return 0;
        // The generation in the high bits keeps a stale handle from stopping the channel's next sound.
        unsigned handle = (++generation_ << 8) | static_cast<unsigned>(channel + 1);
        // Channel 3 in generation 1 gives (1 << 8) | 4 = 260. Storing channel + 1 keeps real
        // handles nonzero.
        channelHandles_[channel] = handle;
        return handle;
    }

    void stopEffect(unsigned handle) override {
        // 260 unpacks to 4 - 1 = channel 3; handle 0 unpacks to -1 and is ignored.
        int channel = static_cast<int>(handle & 0xff) - 1;
        if (channel < 0 || channel >= kChannels || channelHandles_[channel] != handle) return;
        Mix_HaltChannel(channel);
        channelHandles_[channel] = 0;
    }

    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        for (unsigned& h : channelHandles_) h = 0;
    }

    void setEffectsVolume(float volume) override { Mix_Volume(-1, toMixerVolume(volume)); }

    // Read now, decoded from memory when played: a battle's closing music starts without a file.
    void preloadBackgroundMusic(const std::string& file) override {
        if (MusicBytes* bytes = musicBytesFor(file)) bytes->waiting = true;
    }

    void playBackgroundMusic(const std::string& file, bool loop) override {
        if (!loadMusic(file)) return;
        // Unlike the repeat count for effects, this counts plays: 1 is once, -1 is for ever.
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }

    void stopBackgroundMusic() override { Mix_HaltMusic(); }
    void pauseBackgroundMusic() override { Mix_PauseMusic(); }
    void resumeBackgroundMusic() override { Mix_ResumeMusic(); }
    // Mix_PlayingMusic stays true while music is paused, hence the second test.
    bool isBackgroundMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
    void setBackgroundMusicVolume(float volume) override { Mix_VolumeMusic(toMixerVolume(volume)); }

private:
    MixerAudioBackend() = default;

    // Decoded once; a missing or undecodable file is remembered as silent.
    Mix_Chunk* chunkFor(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        std::string path = FileUtils::instance().fullPathForFilename(file);
        if (!path.empty()) chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            AssetReport::problem(file, path.empty() ? "missing sound"
                                                    : std::string("damaged sound (") + Mix_GetError() + ")");
        chunks_[file] = chunk;
        return chunk;
    }

    struct MusicBytes {
        std::vector<char> data;
        bool waiting = false;  // preloaded and not played yet: kept when another piece starts
    };

    // The whole file, read once; nullptr (named once) when it is missing.
    MusicBytes* musicBytesFor(const std::string& file) {
        auto it = musicBytes_.find(file);
        if (it != musicBytes_.end()) return &it->second;
        std::vector<char> data = FileUtils::instance().getFileData(file);
        // An empty file counts as missing too. Nothing is cached, so the next request reads again.
        if (data.empty()) {
            AssetReport::problem(file, "missing music");
            return nullptr;
        }
        // Map nodes don't move, so the returned pointer survives other pieces coming and going
        // until its own entry is erased.
        MusicBytes& bytes = musicBytes_[file];
        bytes.data = std::move(data);
        return &bytes;
    }

    // Music streams from its bytes in memory, so playing reads no file; only the piece playing
    // and those preloaded for later stay in memory.
    bool loadMusic(const std::string& file) {
        if (music_ && musicFile_ == file) return true;
        MusicBytes* bytes = musicBytesFor(file);
        if (!bytes) return false;
        // SDL reads these bytes in place, so they must stay unchanged until the music object is
        // freed.
        SDL_RWops* source = SDL_RWFromConstMem(bytes->data.data(), static_cast<int>(bytes->data.size()));
        Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
        // The old piece is still untouched here, so a damaged file leaves it playing.
        if (!music) {
            AssetReport::problem(file, std::string("damaged music (") + Mix_GetError() + ")");
            musicBytes_.erase(file);
            return false;
        }
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = music;
        musicFile_ = file;
        bytes->waiting = false;
        // Runs after the old music is freed, since erasing its bytes earlier would pull them from
        // under the stream.
        for (auto it = musicBytes_.begin(); it != musicBytes_.end();) {
            if (it->first != file && !it->second.waiting) it = musicBytes_.erase(it);
            else ++it;
        }
        return true;
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, MusicBytes> musicBytes_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    unsigned channelHandles_[kChannels] = {};
    unsigned generation_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> createMixerAudioBackend() { return MixerAudioBackend::open(); }

std::unique_ptr<AudioBackend> createDefaultAudioBackend() {
    if (auto mixer = createMixerAudioBackend()) return mixer;
    return createNullAudioBackend();
}

}  // namespace eng
