// AudioEngine: background music and sound effects by file name.
//
// Effects return an id, counted from 1 by each instance; 0 is never an effect, so stopping 0
// does nothing. Ids are never reused, so stopping an id whose sound has ended, or whose channel
// now plays another sound, does nothing. A missing or undecodable file is logged once by name
// ("AudioEngine: [file] why") and its id does nothing. Every call writes its trace event
// ("music FILE loop", "sfx ID FILE", "sfx-stop ID", "music-volume V", ...). Volumes are 0..1
// (clamped); pan -1 (left) to 1 (right); pitch is accepted but the SDL2_mixer backend cannot
// change it and plays every sound at its own pitch.
//
// The sound itself comes from a backend (audio/audio_backend.h): SDL2_mixer on the desktop
// (audio/sdl_audio_backend.h), the recording backend (audio/recording_audio_backend.h) in tests
// and headless runs, which is also the default when the host installs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class AudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Shuts the audio engine down (stops everything, frees the sounds); getInstance makes a
    /// new one afterwards.
    static void end();
    /// Chooses the backend of the next instance (the host does this before the game starts):
    /// SDL2_mixer on the desktop, recording in tests and headless runs.
    static void setBackendFactory(std::unique_ptr<AudioBackend> (*factory)());

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(uint32_t id);
    /// Whether the effect's sound still plays (paused counts); false for an id whose sound has
    /// ended or was stopped, and for ids that never played.
    bool isEffectPlaying(uint32_t id) const;
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    AudioBackend* getBackend() const { return backend_.get(); }
    ~AudioEngine();

private:
    AudioEngine();
    /// Logs a file that cannot be played, once per name.
    void reportFailure(const std::string& file, const std::string& error);
    /// The voice that holds effect `id`, or -1.
    int voiceOf(uint32_t id) const;

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    uint32_t lastEffectId_ = 0;
    // The effect id each voice was last given (0: none). An id stops its sound only while its
    // voice still holds it, which keeps a stale id off a newer sound on the same voice.
    std::vector<uint32_t> voiceOwners_;
    std::unordered_set<std::string> reported_;
};

} // namespace engine
