// AudioEngine: background music and sound effects by file name.
//
// Effects return an id; ids are never reused, so stopping an id whose sound has ended, or whose
// channel now plays another sound, does nothing. A missing or undecodable file is logged once by
// name and its id does nothing. Every call writes its trace event. Volumes are 0..1.
//
// Work in progress: the audio module provides the SDL2_mixer backend and the recording backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    AudioBackend* getBackend() const { return backend_.get(); }
    ~AudioEngine();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
