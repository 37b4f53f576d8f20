// The SDL2_mixer backend: music streamed with Mix_LoadMUS, effects decoded once by name with
// Mix_LoadWAV (MP3, Ogg, WAV, ...) and played on mixer channels; more channels are allocated
// when every one is busy. Pan uses the mixer's panning effect, gain the channel volume.
// SDL2_mixer cannot change a sound's pitch: the pitch argument is accepted and ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

/// Opens the audio device (any SDL audio driver, the dummy one included); null with `error`
/// set when it cannot be opened.
std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string* error);

/// Decodes a whole sound held in memory with the decoder effects use (Mix_LoadWAV) and frees
/// it again: "" when it gives some sound, else why not. Needs an open backend (openSdlAudioBackend;
/// the dummy driver will do), since the mixer converts to the device's format while decoding.
std::string soundDecodeProblem(const std::vector<uint8_t>& bytes);

/// The factory the desktop host installs (AudioEngine::setBackendFactory): the SDL2_mixer
/// backend, or, when no audio device opens, a logged fallback to the recording backend so that
/// the game keeps running without sound.
std::unique_ptr<AudioBackend> createSdlAudioBackend();

} // namespace engine
