// RecordingAudioBackend: the audio books without a sound card (tests, the headless runner).
//
// It keeps what would be playing: the music track with its loop flag, pause state and volume,
// and one record per voice with the effect's file, loop flag, pitch, pan, gain and pause state.
// Voices are handed out like the SDL2_mixer backend hands out channels (the lowest free one,
// more added when all are busy). A sound never ends by itself: a test ends it with finishVoice.
// The books stay bounded in a long run all the same: at kMaxVoices voices, all busy, the
// one-shot sound started longest ago is taken as ended (a real one would be long over) and its
// voice reused; with only looping sounds there, the new one is refused ("no free voice").
// A file is refused like a real backend refuses it: missing, its name leaving the asset folder,
// or its bytes failing the same check (audio_backend.h: soundContentProblem), done once per name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
public:
    struct Music {
        std::string file; // "" when no track was ever started
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    struct Voice {
        std::string file;
        bool loop = false;
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
        bool busy = false;
        bool paused = false;
        uint64_t started = 0; // the order in which the sounds were started
    };

    /// Voices the books hold at most.
    static constexpr int kMaxVoices = 64;

    RecordingAudioBackend();

    bool playMusic(const std::string& file, bool loop, std::string* error) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain,
                   std::string* error) override;
    bool isVoiceBusy(int voice) const override;
    void stopVoice(int voice) override;
    void stopAllVoices() override;
    void pauseAllVoices() override;
    void resumeAllVoices() override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }

    // --- What a test looks at --------------------------------------------------------------
    const Music& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    const std::vector<Voice>& voices() const { return voices_; }
    /// Voices holding a sound (paused ones included).
    int busyVoiceCount() const;
    /// The sound on `voice` comes to its end, as a one-shot sound does after its length.
    void finishVoice(int voice);

private:
    bool checkFile(const std::string& file, std::string* error);

    Music music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<Voice> voices_;
    uint64_t playsStarted_ = 0;
    // What the content check found, by file name ("" when the file is good).
    std::unordered_map<std::string, std::string> checked_;
};

} // namespace engine
