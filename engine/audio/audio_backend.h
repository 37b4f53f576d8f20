// AudioBackend: what actually makes the sound behind the AudioEngine.
//
// Two backends: SDL2_mixer (audio/sdl_audio_backend.h) and the recording backend
// (audio/recording_audio_backend.h), which keeps the same books without a sound card, for tests
// and the headless runner. A backend plays one music track and any number of effects, each on a
// voice (a mixer channel) numbered from 0; the engine turns voices into effect ids. Files are
// asset names (platform/assets.h). Volumes and gains are 0..1, pan -1 (left) to 1 (right).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    /// Voices a backend starts with, and how many it adds when all are busy.
    static constexpr int kInitialVoices = 16;
    static constexpr int kVoicesAddedWhenFull = 8;

    virtual ~AudioBackend() = default;

    // --- Music: one track at a time ----------------------------------------------------------
    /// Starts `file`, replacing the track that plays. False when it cannot be loaded; `error`
    /// then says why ("not found", the decoder's message, ...).
    virtual bool playMusic(const std::string& file, bool loop, std::string* error) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // --- Effects -----------------------------------------------------------------------------
    /// Starts `file` on the lowest free voice (adding voices when every one is busy) and returns
    /// that voice; -1 when the file cannot be loaded (`error` says why). A sound is decoded once
    /// and kept by name.
    virtual int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain,
                           std::string* error) = 0;
    /// Whether the voice still holds the sound it was last given (a paused voice does; one whose
    /// sound came to its end or was stopped does not).
    virtual bool isVoiceBusy(int voice) const = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void stopAllVoices() = 0;
    virtual void pauseAllVoices() = 0;
    virtual void resumeAllVoices() = 0;
    /// Every voice plays at this volume times its own gain.
    virtual void setEffectsVolume(float volume) = 0;
};

/// Why a sound file cannot be had before decoding it: "" when it exists, else "the name leaves
/// the asset folder" or "not found".
std::string soundFileProblem(const std::string& file);

/// What is wrong with a sound file's bytes, found without a decoder, the same way by every
/// backend and the asset checker: "" when nothing is; "the file is empty (0 bytes)"; for an MP3
/// "not a whole MP3 file: " and where its frame chain breaks (audio/mp3_structure.h), since the
/// decoder plays a cut file up to its cut and says nothing.
std::string soundContentProblem(const std::string& file, const std::vector<uint8_t>& bytes);

} // namespace engine
