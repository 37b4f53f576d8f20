// RecordingAudioBackend: the audio books without a sound card (tests, the headless runner).
//
// It keeps what would be playing: the music track with its loop flag, pause state and volume,
// and one record per voice with the effect's file, loop flag, pitch, pan, gain and pause state.
// Voices are handed out like the SDL2_mixer backend hands out channels (the lowest free one,
// more added when all are busy). A sound never ends by itself: a test ends it with finishVoice.
// A file is refused like a real backend refuses it when it is missing or its name leaves the
// asset folder; its contents are not decoded.
#pragma once

#include <string>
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
    };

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
    static bool checkFile(const std::string& file, std::string* error);

    Music music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<Voice> voices_;
};

} // namespace engine
