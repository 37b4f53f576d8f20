/*
 * Exercises the audio engine through its public calls, using generated WAV tones and an MP3 from
 * the test data. The fixtures write the sound files first, and a test that needs SDL sets the
 * backend factory before it asks for the engine, because the backend is opened while the instance
 * is created. Teardown ends the engine and clears the factory, so ids and voices start afresh in
 * the next test. The parameterized tests hold both backends to the same rules; the others read the
 * recording backend's books or query SDL_mixer directly. Effect ids keep rising while voices are
 * reused, and many checks turn on that difference.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/scene/director.h"
#include "scratch_assets.h"

namespace {

using engine::AudioBackend;
using engine::AudioEngine;
using engine::RecordingAudioBackend;

// A mono 16-bit PCM WAV file holding a 440 Hz tone.
std::vector<uint8_t> wavTone(double seconds) {
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    // The header takes 44 bytes and each sample two, so 0.02 s gives 441 samples and 926 bytes.
    // The buffer never grows, so the writes below must add up to exactly this size.
    std::vector<uint8_t> out(44 + size_t{samples} * 2);
    size_t at = 0;
    // Writes the low bytes of v, lowest first, as WAV wants on any host: 22050 (0x5622) in four
    // bytes becomes 22 56 00 00.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The array reference accepts only four-character literals. The fifth element is the
    // terminator and is not written, which is why "fmt " needs its trailing space.
    auto tag = [&](const char(&t)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size counts what follows this field, that is the file less its first 8 bytes: 926 -
    // 8 = 918 for the short tone.
    put(36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample: 44100, 2 and 16. They
    // must agree with the rate and the mono channel count above.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // The value goes through int16_t first because converting a negative double straight to an
        // unsigned type is undefined. The uint16_t step then keeps the bit pattern, so -1 is
        // stored as FF FF.
        put(static_cast<uint16_t>(
                static_cast<int16_t>(6000 * std::sin(2 * std::numbers::pi * 440 * i / rate))),
            2);
    }
    return out;
}

// Serves as a backend factory, so it has to return a value and cannot use ASSERT. ADD_FAILURE
// marks the running test as failed and lets the null pointer go back to the engine. The driver is
// not chosen here: SDL takes it from the environment.
std::unique_ptr<AudioBackend> openDummyDevice() {
    std::string error;
    auto backend = engine::openSdlAudioBackend(&error);
    if (!backend) ADD_FAILURE() << "the SDL audio device did not open on the dummy driver: " << error;
    return backend;
}

// Waits (up to two seconds of real time) until the mixer has played a sound to its end.
bool waitUntilEnded(uint32_t id) {
    for (int i = 0; i < 200 && AudioEngine::getInstance()->isEffectPlaying(id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks once more, so that a sound ending during the last sleep still counts as ended.
    return !AudioEngine::getInstance()->isEffectPlaying(id);
}

class AudioTest : public ::testing::Test {
protected:
    // The short tone (20 ms) is for sounds that must end within a test, the long one (1 s) for
    // sounds that must still be playing when checked; most of those are looped as well.
    void SetUp() override {
        assets.write("short.wav", wavTone(0.02));
        assets.write("long.wav", wavTone(1.0));
    }
    void TearDown() override {
        AudioEngine::end();
        // Without a factory the engine falls back to its recording backend. Tests that set none
        // rely on this, so an SDL factory must not leak out of the test that set it.
        AudioEngine::setBackendFactory(nullptr);
        engine::Director::destroyInstance();
    }
    salon_test::ScratchAssets assets;
};

// --- Rules every backend keeps --------------------------------------------------------------

enum class Kind { Recording, Sdl };
// GoogleTest finds this by argument-dependent lookup. kindName also goes through it, so the text
// must stay valid as part of a test name: letters and digits only.
void PrintTo(Kind kind, std::ostream* os) {
    *os << (kind == Kind::Sdl ? "Sdl" : "Recording");
}

class AudioIdRules : public AudioTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        // The base SetUp does not run by itself once overridden, and without it there would be no
        // sound files to play.
        AudioTest::SetUp();
        if (GetParam() == Kind::Sdl) AudioEngine::setBackendFactory(openDummyDevice);
        audio = AudioEngine::getInstance();
        ASSERT_NE(audio->getBackend(), nullptr);
    }
    // The one-shot sound comes to its end: by itself in the mixer, by hand in the recording.
    void letEnd(uint32_t id, int voice) {
        // The cast gives null for the SDL backend, so voice matters only for the recording, where
        // it must be the voice that id was started on.
        if (auto* rec = dynamic_cast<RecordingAudioBackend*>(audio->getBackend())) rec->finishVoice(voice);
        ASSERT_TRUE(waitUntilEnded(id));
    }
    bool playing(uint32_t id) const { return audio->isEffectPlaying(id); }
    AudioEngine* audio = nullptr;
};

TEST_P(AudioIdRules, StaleIdsNeverStopANewerSoundOnTheirOldVoice) {
    const uint32_t first = audio->playEffect("long.wav", true);
    const uint32_t second = audio->playEffect("long.wav", true);
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    EXPECT_TRUE(playing(first));
    EXPECT_TRUE(playing(second));

    // Ids are handed out in rising order, but voices are given out lowest free first: first is on
    // voice 0 and second on voice 1, so stopping first opens voice 0 only.
    audio->stopEffect(first);
    EXPECT_FALSE(playing(first));
    EXPECT_TRUE(playing(second));

    // The first sound's voice (0) is free again and goes to the next sound.
    const uint32_t third = audio->playEffect("long.wav", true);
    // Proves that third really took over voice 0. Otherwise the stale stop below would have
    // nothing to hit and the test would pass for the wrong reason.
    ASSERT_TRUE(audio->getBackend()->isVoiceBusy(0));
    audio->stopEffect(first);
    // Zero is no sound's id, so stopping it must not be read as voice 0, where third is playing.
    audio->stopEffect(0);
    EXPECT_TRUE(playing(third));

    // Stop-all, then a new sound: none of the old ids reaches it.
    audio->stopAllEffects();
    EXPECT_FALSE(playing(second));
    EXPECT_FALSE(playing(third));
    const uint32_t fourth = audio->playEffect("long.wav", true);
    EXPECT_GT(fourth, third);
    for (uint32_t old : {first, second, third})
        audio->stopEffect(old);
    EXPECT_TRUE(playing(fourth));
    audio->stopEffect(fourth);
    EXPECT_FALSE(playing(fourth));
}

TEST_P(AudioIdRules, AnIdWhoseSoundEndedStopsNothing) {
    const uint32_t shot = audio->playEffect("short.wav");
    // The first effect of a fresh engine is on voice 0, hence the 0 here and in the check below.
    letEnd(shot, 0);
    const uint32_t next = audio->playEffect("long.wav", true);
    ASSERT_TRUE(audio->getBackend()->isVoiceBusy(0)) << "the ended sound's voice should be reused";
    audio->stopEffect(shot);
    EXPECT_TRUE(playing(next));
}

TEST_P(AudioIdRules, VoicesAreAddedWhenAllAreBusy) {
    std::vector<uint32_t> ids;
    // Three more than the starting voices and one added batch together, so a single enlargement of
    // that size is not enough.
    const int count = AudioBackend::kInitialVoices + AudioBackend::kVoicesAddedWhenFull + 3;
    for (int i = 0; i < count; ++i)
        ids.push_back(audio->playEffect("long.wav", true));
    for (uint32_t id : ids)
        EXPECT_TRUE(playing(id)) << "effect " << id;
    // Each id stops its own sound and nothing else.
    for (size_t i = 0; i < ids.size(); ++i) {
        audio->stopEffect(ids[i]);
        EXPECT_FALSE(playing(ids[i]));
        // The sounds are stopped in starting order, so the next one must still play; the last has
        // no neighbour to check.
        if (i + 1 < ids.size()) {
            EXPECT_TRUE(playing(ids[i + 1]));
        }
    }
}

TEST_P(AudioIdRules, UnplayableFilesAreLoggedOnceAndTheirIdsDoNothing) {
    salon_test::LogCapture logs;
    const uint32_t keep = audio->playEffect("long.wav", true);
    // A sound that cannot be played still uses up an id, so a, b and c keep rising above keep and
    // no caller gets an id belonging to another sound.
    const uint32_t a = audio->playEffect("missing.mp3");
    const uint32_t b = audio->playEffect("missing.mp3");
    const uint32_t c = audio->playEffect("../outside.wav");
    audio->playBackgroundMusic("missing-music.mp3", true);
    audio->playBackgroundMusic("missing-music.mp3", true);
    EXPECT_GT(a, keep);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
    EXPECT_FALSE(playing(a));
    EXPECT_FALSE(playing(c));
    audio->stopEffect(a);
    audio->stopEffect(c);
    EXPECT_TRUE(playing(keep));
    // Two calls with the same bad name give one line, and this holds for music as well as for
    // effects.
    EXPECT_EQ(logs.count("AudioEngine: [missing.mp3] not found"), 1u);
    EXPECT_EQ(logs.count("AudioEngine: [../outside.wav] the name leaves the asset folder"), 1u);
    EXPECT_EQ(logs.count("AudioEngine: [missing-music.mp3] not found"), 1u);
}

TEST_P(AudioIdRules, ABrokenSoundIsOneClearLineWithItsNameAsEffectAndAsMusic) {
    // Checked the same way with or without a sound card: headless runs heard nothing wrong here.
    const std::string toneText = salon_test::readFile(std::string(SALON_SOURCE_DIR) + "/tests/data/tone.mp3");
    const std::vector<uint8_t> tone(toneText.begin(), toneText.end());
    // Keeps the cut of 30 bytes below inside the data and leaves enough of the file for the cut to
    // fall in its last frame.
    ASSERT_GT(tone.size(), 100u);
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"empty.mp3", {}, "AudioEngine: [empty.mp3] the file is empty (0 bytes)"},
        {"cut.mp3",
         {tone.begin(), tone.end() - 30},
         "AudioEngine: [cut.mp3] not a whole MP3 file: the last frame is cut short"},
        {"text.mp3",
         {'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'},
         "AudioEngine: [text.mp3] not a whole MP3 file: no MPEG audio frame"},
    };
    for (const auto& c : cases)
        assets.write(c.file, c.bytes);
    salon_test::LogCapture logs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from an empty log, so the single line expected below has to cover all
        // three calls: one-shot, looped and music.
        logs.lines.clear();
        EXPECT_FALSE(playing(audio->playEffect(c.file)));
        audio->playEffect(c.file, true);
        audio->playBackgroundMusic(c.file, true);
        // Must be an ASSERT because the next line reads element 0. The message guards against an
        // empty log too, since zero lines is one of the ways to fail.
        ASSERT_EQ(logs.lines.size(), 1u) << (logs.lines.empty() ? "" : logs.lines.back());
        // Searching from position 0 only makes this a prefix test, so the line may go on with
        // further detail after the expected text.
        EXPECT_EQ(logs.lines[0].rfind(c.line, 0), 0u) << logs.lines[0];
    }
    // The uncut file must play without a log line, which shows that the checks do not turn away
    // good MP3 files. The streamed front() is evaluated only on failure, when there is a line to
    // show.
    assets.write("tone.mp3", tone);
    logs.lines.clear();
    EXPECT_TRUE(playing(audio->playEffect("tone.mp3", true)));
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_P(AudioIdRules, EveryCallWritesItsTraceLine) {
    salon_test::TraceCatcher trace;
    audio->playBackgroundMusic("long.wav", true);
    audio->playBackgroundMusic("short.wav", false);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    audio->setBackgroundMusicVolume(1.17549435e-38f);
    audio->setEffectsVolume(0.0f);
    audio->setEffectsVolume(2.5f);
    const uint32_t loop = audio->playEffect("long.wav", true);
    audio->playEffect("short.wav");
    audio->stopEffect(loop);
    audio->stopAllEffects();
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    // The whole list is compared, so order and number of lines count too. Volumes are traced after
    // clamping (2.5 becomes 1), music takes no effect id (the first effect is 1), and pause-all is
    // traced even though stop-all has just ended every effect.
    const std::vector<std::string> expected = {
        "music long.wav loop", "music short.wav",          "music-pause",  "music-resume",
        "music-stop",          "music-volume 1.17549e-38", "sfx-volume 0", "sfx-volume 1",
        "sfx 1 long.wav loop", "sfx 2 short.wav",          "sfx-stop 1",   "sfx-stop-all",
        "sfx-pause-all",       "sfx-resume-all",
    };
    EXPECT_EQ(trace.lines, expected);
}

std::string kindName(const ::testing::TestParamInfo<Kind>& kind) {
    return ::testing::PrintToString(kind.param);
}
// Runs each TEST_P above once per backend, with the test name ending in /Recording or /Sdl.
INSTANTIATE_TEST_SUITE_P(Backends, AudioIdRules, ::testing::Values(Kind::Recording, Kind::Sdl), kindName);

// --- The recording backend's books ------------------------------------------------------------

TEST_F(AudioTest, RecordingKeepsLoopFlagsParametersPausesAndVolumes) {
    AudioEngine* audio = AudioEngine::getInstance();
    auto* rec = dynamic_cast<RecordingAudioBackend*>(audio->getBackend());
    ASSERT_NE(rec, nullptr) << "the default backend should be the recording one";

    audio->playBackgroundMusic("long.wav", true);
    EXPECT_EQ(rec->music().file, "long.wav");
    EXPECT_TRUE(rec->music().loop);
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(rec->music().paused);
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(rec->music().paused);
    audio->playBackgroundMusic("short.wav", false);
    EXPECT_FALSE(rec->music().loop);
    audio->stopBackgroundMusic();
    EXPECT_FALSE(rec->music().playing);

    audio->playEffect("long.wav", true, 1.5f, -0.5f, 0.25f);
    audio->playEffect("short.wav", false, 1.0f, 3.0f, -1.0f); // pan and gain out of range
    ASSERT_EQ(rec->busyVoiceCount(), 2);
    // These references are used only until the next sound starts. Later checks call voices() again
    // and so do not depend on the storage staying in place.
    const auto& v0 = rec->voices()[0];
    const auto& v1 = rec->voices()[1];
    EXPECT_TRUE(v0.loop);
    EXPECT_FALSE(v1.loop);
    EXPECT_FLOAT_EQ(v0.pitch, 1.5f);
    EXPECT_FLOAT_EQ(v0.pan, -0.5f);
    EXPECT_FLOAT_EQ(v0.gain, 0.25f);
    EXPECT_FLOAT_EQ(v1.pan, 1.0f);
    EXPECT_FLOAT_EQ(v1.gain, 0.0f);

    audio->pauseAllEffects();
    EXPECT_TRUE(rec->voices()[0].paused);
    // Pause-all acts on the sounds present at that moment and is no lasting state: this one gets
    // voice 2 and runs while voices 0 and 1 are paused.
    const uint32_t later = audio->playEffect("short.wav");
    EXPECT_FALSE(rec->voices()[2].paused) << "a sound started after pause-all plays";
    EXPECT_TRUE(audio->isEffectPlaying(later));
    audio->resumeAllEffects();
    EXPECT_FALSE(rec->voices()[0].paused);

    // The smallest normal float must come through unchanged rather than become 0, so the
    // comparisons are exact. NaN needs its own row because it fails every comparison, and a plain
    // clamp would let it through.
    const struct {
        float set, expected;
    } volumes[] = {
        {0.5f, 0.5f}, {1.17549435e-38f, 1.17549435e-38f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& v : volumes) {
        audio->setBackgroundMusicVolume(v.set);
        audio->setEffectsVolume(v.set);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), v.expected) << v.set;
        EXPECT_EQ(rec->musicVolume(), v.expected) << v.set;
        EXPECT_EQ(audio->getEffectsVolume(), v.expected) << v.set;
        EXPECT_EQ(rec->effectsVolume(), v.expected) << v.set;
    }
}

// --- SDL2_mixer on the dummy driver ---------------------------------------------------------

TEST_F(AudioTest, RecordingBooksStayBoundedInALongRun) {
    // Its sounds never end by themselves; a long run of taps must not grow its voices for ever.
    AudioEngine* audio = AudioEngine::getInstance();
    auto* rec = dynamic_cast<RecordingAudioBackend*>(audio->getBackend());
    ASSERT_NE(rec, nullptr);
    // Started before the flood of one-shots, this loop is the oldest sound of all, so dropping
    // sounds by age alone would end it.
    const uint32_t music = audio->playEffect("long.wav", true);
    uint32_t last = 0;
    for (int i = 0; i < 10000; ++i)
        last = audio->playEffect("short.wav");
    EXPECT_EQ(rec->voices().size(), static_cast<size_t>(RecordingAudioBackend::kMaxVoices));
    EXPECT_TRUE(audio->isEffectPlaying(music)) << "a looping sound is not taken for ended";
    EXPECT_TRUE(audio->isEffectPlaying(last));
    // The loop holds one voice, leaving kMaxVoices - 1 for the newest one-shots. With a cap of 32,
    // for example, ids last - 30 to last would play and last - 31 would have ended.
    EXPECT_FALSE(audio->isEffectPlaying(last - RecordingAudioBackend::kMaxVoices + 1))
        << "the one-shot sound started longest ago has ended";
    EXPECT_TRUE(audio->isEffectPlaying(last - RecordingAudioBackend::kMaxVoices + 2));

    // Only looping sounds: the next is refused rather than one of them cut.
    audio->stopAllEffects();
    for (int i = 0; i < RecordingAudioBackend::kMaxVoices; ++i)
        audio->playEffect("long.wav", true);
    salon_test::LogCapture logs;
    EXPECT_FALSE(audio->isEffectPlaying(audio->playEffect("short.wav")));
    EXPECT_EQ(logs.count("AudioEngine: [short.wav] no free voice"), 1u);
    EXPECT_EQ(rec->busyVoiceCount(), RecordingAudioBackend::kMaxVoices);
}

class SdlAudioTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Has to come before getInstance, which would otherwise create the engine with the
        // recording backend.
        AudioEngine::setBackendFactory(openDummyDevice);
        audio = AudioEngine::getInstance();
    }
    AudioEngine* audio = nullptr;
};

TEST_F(SdlAudioTest, LoopingSoundsOutliveTheirLengthAndOneShotsEnd) {
    const uint32_t looped = audio->playEffect("short.wav", true);
    const uint32_t once = audio->playEffect("short.wav", false);
    // The one-shot's end shows that the mixer is really moving on. Without that, a loop still
    // reported as playing would prove nothing.
    EXPECT_TRUE(waitUntilEnded(once));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // five times the sound's length
    EXPECT_TRUE(audio->isEffectPlaying(looped));
}

TEST_F(SdlAudioTest, ChannelVolumeIsEffectsVolumeTimesGain) {
    audio->playEffect("long.wav", true, 1.0f, 0.0f, 0.5f);
    audio->playEffect("long.wav", true, 1.0f, -1.0f, 1.0f);
    // A volume of -1 only queries. MIX_MAX_VOLUME is 128, so gain 0.5 gives 64 and gain 1 gives
    // 128; the hard-left pan of the second sound must not show up in its channel volume.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    // Reaches sounds already playing, and each keeps its own gain: 128 * 0.5 * 0.5 = 32 on channel
    // 0 and 128 * 0.5 * 1 = 64 on channel 1.
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    audio->setBackgroundMusicVolume(1.17549435e-38f);
    // The mixer counts in whole steps of 128, so the tiny volume ends up as 0 here, although the
    // engine itself keeps it as set.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(SdlAudioTest, Mp3PlaysAsEffectAndAsMusic) {
    std::ifstream in(std::string(SALON_SOURCE_DIR) + "/tests/data/tone.mp3", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that did
    // not open gives an empty vector, which the next line catches.
    const std::vector<uint8_t> mp3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(mp3.empty());
    assets.write("tone.mp3", mp3);
    assets.write("broken.mp3", std::string("this is no sound at all"));

    salon_test::LogCapture logs;
    const uint32_t id = audio->playEffect("tone.mp3", true);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    // Looped, so that the tone cannot run out between the pause, resume and stop checks.
    audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();

    const uint32_t broken = audio->playEffect("broken.mp3");
    audio->playEffect("broken.mp3");
    EXPECT_FALSE(audio->isEffectPlaying(broken));
    EXPECT_EQ(logs.count("AudioEngine: [broken.mp3] not a whole MP3 file"), 1u);
}

TEST_F(AudioTest, WithoutAnAudioDeviceTheGameRunsOnSilently) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. After this, saved only tells
    // whether the variable was set at all, so that unset and empty are restored differently.
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    salon_test::LogCapture logs;
    AudioEngine::setBackendFactory(engine::createSdlAudioBackend);
    AudioEngine* audio = AudioEngine::getInstance();
    // The device is tried inside getInstance, so the variable can be put back at once. This comes
    // before the ASSERT below, whose early return would otherwise leave the bad driver name to the
    // rest of the process.
    if (saved) {
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(logs.count("AudioEngine: no audio device"), 1u);
    ASSERT_NE(dynamic_cast<RecordingAudioBackend*>(audio->getBackend()), nullptr);
    // Callers notice no difference without a device: effects still get ids that play and stop as
    // usual.
    const uint32_t id = audio->playEffect("long.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    audio->stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

} // namespace
