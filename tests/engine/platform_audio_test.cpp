/*
 * Drives the shared AudioPlayer over two kinds of backend: a silent one that logs each forwarded
 * request, and the SDL_mixer one running on SDL's dummy driver. Tests with the silent backend
 * compare the log, while mixer tests look at handles, channels and the music state. The mixer
 * tests write their own sound files into a temporary directory, make it the asset root for the
 * test, then drop the backend, restore the root and delete the directory. Because the player is a
 * singleton, the fixture clears its backend and volumes after each test.
 */
#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/AudioBackend.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/FileUtils.h"

using eng::AudioEvent;
using eng::AudioPlayer;

namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    // gtest runs this even when an ASSERT has left the test body early. The volumes need their own
    // reset because the player keeps them across a change of backend.
    void TearDown() override {
        player().setBackend(nullptr);
        player().setEffectsVolume(1);
        player().setBackgroundMusicVolume(1);
    }
    AudioPlayer& player() { return AudioPlayer::instance(); }
};

TEST_F(AudioPlayerTest, NullBackendRecordsEveryRequest) {
    player().setBackend(eng::createNullAudioBackend());
    player().preloadEffect("Sounds/explosion.wav");
    unsigned a = player().playEffect("Sounds/explosion.wav");
    unsigned b = player().playEffect("Sounds/laser.wav", true);
    player().stopEffect(a);
    // Handle 0 is what a failed play returns, so callers may pass it on without checking.
    player().stopEffect(0);  // "nothing plays": not forwarded
    player().setEffectsVolume(0.25f);
    player().playBackgroundMusic("Sounds/mission1.mp3");

    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    struct Expected {
        const char* what;
        const char* file;
        float value;
    };
    // The value column depends on the request: the loop flag for the play calls, the handle for
    // stopEffect and the level for the volume. Six entries for seven calls, as the stop of handle
    // 0 leaves none.
    const Expected expected[] = {
        {"preloadEffect", "Sounds/explosion.wav", 0},
        {"playEffect", "Sounds/explosion.wav", 0},
        {"playEffect", "Sounds/laser.wav", 1},
        {"stopEffect", "", static_cast<float>(a)},
        {"setEffectsVolume", "", 0.25f},
        {"playMusic", "Sounds/mission1.mp3", 1},
    };
    const auto& events = player().recordedEvents();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].what, expected[i].what) << i;
        EXPECT_EQ(events[i].file, expected[i].file) << i;
        EXPECT_EQ(events[i].value, expected[i].value) << i;
    }
    player().clearRecordedEvents();
    EXPECT_TRUE(player().recordedEvents().empty());
}

TEST_F(AudioPlayerTest, KeptNamePlaysWhatItsTextSaysNow) {
    player().setBackend(eng::createNullAudioBackend());
    player().preloadEffect("Sounds/enemyExpo.wav");
    // The buffer and the literal hold the same text at different addresses. Later the text changes
    // while the address stays, so a player that recognised names by address alone would go on
    // playing the old sound.
    char kept[32] = "Sounds/enemyExpo.wav";
    const char* other = "Sounds/enemyExpo.wav";
    player().playEffect(static_cast<const char*>(kept));
    player().playEffect(other);
    std::snprintf(kept, sizeof kept, "%s", "Sounds/enemyHit.wav");  // the caller reused its buffer
    player().playEffect(static_cast<const char*>(kept));
    player().playEffect(other);
    // The first entry is the preload; the four plays follow in call order.
    const char* const expected[] = {"Sounds/enemyExpo.wav", "Sounds/enemyExpo.wav", "Sounds/enemyExpo.wav",
                                    "Sounds/enemyHit.wav", "Sounds/enemyExpo.wav"};
    const auto& events = player().recordedEvents();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].file, expected[i]) << i;
}

TEST_F(AudioPlayerTest, MusicStateFollowsPlayPauseResumeStop) {
    player().setBackend(eng::createNullAudioBackend());
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();  // nothing loaded: stays silent
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().playBackgroundMusic("Sounds/mainMenu.mp3");
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().pauseBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().stopBackgroundMusic();
    // Unlike a pause, a stop leaves nothing to resume, so the music must stay silent.
    player().resumeBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
}

TEST_F(AudioPlayerTest, VolumesAreClampedAndOutliveABackendChange) {
    // The player has no backend at this point, so it must hold and clamp the volumes itself: 1.7
    // becomes 1 and -0.3 becomes 0.
    player().setEffectsVolume(1.7f);
    player().setBackgroundMusicVolume(-0.3f);
    EXPECT_EQ(player().getEffectsVolume(), 1.0f);
    EXPECT_EQ(player().getBackgroundMusicVolume(), 0.0f);
    player().setBackgroundMusicVolume(0.4f);
    player().setBackend(eng::createNullAudioBackend());
    EXPECT_EQ(player().getBackgroundMusicVolume(), 0.4f);
    // Attaching a backend while a volume is already set must not appear in the log as a request.
    EXPECT_TRUE(player().recordedEvents().empty());
}

TEST_F(AudioPlayerTest, FallsBackToTheNullBackendWithoutADevice) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = eng::createDefaultAudioBackend();
    // The environment is restored before the first ASSERT, so a failure cannot leave the bogus
    // driver name behind for later tests.
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(backend, nullptr);
    // A non-null event log is what tells the recording backend apart here, since the factory
    // returns only the common interface.
    EXPECT_NE(backend->recordedEvents(), nullptr) << "expected the recording null backend";
}

// A short 16-bit mono tone.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = 2205;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the host's byte order, which matches the little-endian WAV format on
    // little-endian machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus 4410
    // bytes of samples gives 4446.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is uncompressed PCM, followed by one channel, the sample rate, 44100 bytes per
    // second, 2 bytes per frame and 16 bits per sample.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A square wave with a period of 50 samples, 441 Hz at this rate, lasting 0.1 s. The cast
    // keeps the two's complement bits of -8000.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
}

TEST_F(AudioPlayerTest, MixerBackendPlaysAndStopsByHandle) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/zv-audio-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::string root = tmpl;
    ::mkdir((root + "/Sounds").c_str(), 0755);
    writeWav(root + "/Sounds/tone.wav");
    std::string savedRoot = eng::FileUtils::instance().getAssetRoot();
    eng::FileUtils::instance().setAssetRoot(root);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = eng::createMixerAudioBackend();
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(backend, nullptr) << Mix_GetError();
    // Ownership moves to the player, so the local pointer is empty from here on.
    player().setBackend(std::move(backend));

    EXPECT_EQ(player().playEffect("Sounds/missing.wav"), 0u);
    EXPECT_EQ(player().playEffect("../tone.wav"), 0u);
    // Looping keeps the 0.1 s tone from ending by itself, so a silent channel below can only
    // result from the stop.
    unsigned first = player().playEffect("Sounds/tone.wav", true);
    ASSERT_NE(first, 0u);
    // The low byte of a handle is the channel plus one, which keeps a sound on channel 0 from
    // getting the handle 0 that means failure: low byte 1 is channel 0.
    int channel = static_cast<int>(first & 0xff) - 1;
    EXPECT_TRUE(Mix_Playing(channel));
    player().stopEffect(first);
    EXPECT_FALSE(Mix_Playing(channel));

    // A stale handle must not stop whatever plays on its old channel now.
    unsigned second = player().playEffect("Sounds/tone.wav", true);
    ASSERT_NE(second, 0u);
    // Even if the second sound gets the same channel, and thus the same low byte, the handles must
    // differ in their upper bits.
    EXPECT_NE(second, first);
    player().stopEffect(first);
    EXPECT_TRUE(Mix_Playing(static_cast<int>(second & 0xff) - 1));
    player().stopAllEffects();

    player().playBackgroundMusic("Sounds/tone.wav", true);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().pauseBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    player().resumeBackgroundMusic();
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().stopBackgroundMusic();
    EXPECT_FALSE(player().isBackgroundMusicPlaying());
    // The mixer backend keeps no log, so the player reports an empty one.
    EXPECT_TRUE(player().recordedEvents().empty());

    // Preloaded music is held in memory: it plays though its file is gone by then, and it is
    // still there after another piece played in between.
    writeWav(root + "/Sounds/later.wav");
    // The file has to exist for this call only; it is deleted before the first attempt to play it.
    player().preloadBackgroundMusic("Sounds/later.wav");
    ::unlink((root + "/Sounds/later.wav").c_str());
    player().playBackgroundMusic("Sounds/tone.wav", true);
    player().playBackgroundMusic("Sounds/later.wav", true);
    EXPECT_TRUE(player().isBackgroundMusicPlaying());
    player().stopBackgroundMusic();

    // The backend goes first, so it is no longer in use when the asset root changes and the files
    // are deleted.
    player().setBackend(nullptr);
    eng::FileUtils::instance().setAssetRoot(savedRoot);
    std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace

TEST_F(AudioPlayerTest, DamagedOrMissingSoundIsNamedOnceAndStaysSilent) {
    char tmpl[] = "/tmp/zv-audio-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::string root = tmpl;
    ::mkdir((root + "/Sounds").c_str(), 0755);
    const char garbled[] = "RIFF\x10\0\0\0WAVEfmt junk";
    // The array contains zero bytes, so its length comes from sizeof, less the literal's
    // terminator, and not from strlen. The temporary stream closes at the end of the statement, so
    // the file is complete before it is played.
    std::ofstream(root + "/Sounds/garbled.wav", std::ios::binary).write(garbled, sizeof garbled - 1);
    std::ofstream(root + "/Sounds/garbled.mp3", std::ios::binary) << "ID3 not really";
    std::string savedRoot = eng::FileUtils::instance().getAssetRoot();
    eng::FileUtils::instance().setAssetRoot(root);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = eng::createMixerAudioBackend();
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(backend, nullptr) << Mix_GetError();
    player().setBackend(std::move(backend));

    // Capturing starts after the backend is up, so messages from its creation are not part of the
    // text searched below.
    testing::internal::CaptureStderr();
    // The second round repeats each failure: the calls must fail the same way again but add no
    // further message.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(player().playEffect("Sounds/garbled.wav"), 0u);
        EXPECT_EQ(player().playEffect("Sounds/gone.wav"), 0u);
        player().playBackgroundMusic("Sounds/garbled.mp3", true);
        EXPECT_FALSE(player().isBackgroundMusicPlaying());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* name : {"Sounds/garbled.wav", "Sounds/gone.wav", "Sounds/garbled.mp3"}) {
        const std::string line = std::string("asset ") + name + ":";
        const size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << said;
        // The search resumes one character after the first hit, so a second message for the same
        // name would be found.
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "named once: " << said;
    }

    player().setBackend(nullptr);
    eng::FileUtils::instance().setAssetRoot(savedRoot);
    std::system(("rm -rf '" + root + "'").c_str());
}
