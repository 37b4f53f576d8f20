/*
 * Plays music and effects through a table of SDL2_mixer function pointers that is filled once, on
 * first use. Opening runs in a fixed order: the SDL audio subsystem, the pointer table, the
 * decoders, the device, and then the backend object, whose constructor already allocates channels.
 * Music and effects share the reading and checking of files but not the decoding: one track at a
 * time streams from bytes kept in memory, while effects are decoded whole and cached by name. A
 * voice number is a mixer channel number and also the index of that channel's gain.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/platform/assets.h"

namespace engine {

namespace {

// SDL2_mixer is opened when the first sound backend is, not at launch: it brings in a dozen
// decoders' libraries that a run without sound never needs.
struct Mixer {
// The one list of mixer functions in use. It is expanded to declare the pointers and again to fill
// them, so a function added here is declared and loaded in every build.
#define SALON_MIXER_FUNCTIONS(X)                                                                             \
    X(Init)                                                                                                  \
    X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV_RW) X(LoadMUS_RW)          \
        X(FreeChunk) X(FreeMusic) X(PlayChannelTimed) X(PlayMusic) X(HaltChannel) X(HaltMusic) X(Playing)    \
            X(Volume) X(VolumeMusic) X(SetPanning) X(Pause) X(Resume) X(PauseMusic) X(ResumeMusic)
// decltype does not evaluate its operand, so the pointer gets the exact signature without the
// program having to link to the function.
#define SALON_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
    SALON_MIXER_FUNCTIONS(SALON_MIXER_POINTER)
    std::string problem; // why the library could not be had; empty once it is open
};

Mixer loadMixer() {
    Mixer m;
#ifndef SALON_MIXER_LIBRARY
#define SALON_MIXER_LINKED(name) m.name = &::Mix_##name;
    SALON_MIXER_FUNCTIONS(SALON_MIXER_LINKED) // linked in (the web and Android builds)
#else
    void* library = SDL_LoadObject(SALON_MIXER_LIBRARY);
    if (!library) {
        m.problem = SDL_GetError();
        return m;
    }
// The first missing function sets problem and the rest are skipped, leaving their pointers null.
// Callers must therefore look at problem before calling through the table.
#define SALON_MIXER_LOAD(name)                                                                               \
    if (m.problem.empty()) {                                                                                 \
        m.name = reinterpret_cast<decltype(m.name)>(SDL_LoadFunction(library, "Mix_" #name));                \
        if (!m.name) m.problem = SDL_GetError();                                                             \
    }
    SALON_MIXER_FUNCTIONS(SALON_MIXER_LOAD)
#endif
    return m; // the library stays loaded for the rest of the run
}

const Mixer& mixer() {
    // Built on the first call only, so a failed load is also kept and is not tried again.
    static const Mixer m = loadMixer();
    return m;
}

int mixerVolume(float v) {
    // Clamped before scaling, since the mixer treats a negative volume as a query. With a maximum
    // of 128, 0.5 gives 64 and 1.7 gives 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Reads a sound into memory; the decoders read from there.
bool readSound(const std::string& file, std::vector<uint8_t>* bytes, std::string* error) {
    std::string problem = soundFileProblem(file);
    std::optional<std::vector<uint8_t>> data;
    // A name that is refused never reaches readAsset.
    if (problem.empty()) {
        data = readAsset(file);
        problem = data ? soundContentProblem(file, *data) : "could not be read";
    }
    if (!problem.empty()) {
        if (error) *error = std::move(problem);
        return false;
    }
    *bytes = std::move(*data);
    return true;
}

// Decodes a whole sound with the effects' decoder; null with `why` set when it does not decode.
Mix_Chunk* decodeChunk(const std::vector<uint8_t>& bytes, std::string* why) {
    // The final 1 hands the SDL_RWops to the mixer to close. The chunk owns its decoded samples,
    // so bytes may go away after this call.
    Mix_Chunk* chunk =
        mixer().LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk && why) *why = std::string("could not be decoded: ") + SDL_GetError();
    return chunk;
}

class SdlAudioBackend final : public AudioBackend {
public:
    // gains_ is sized by what the mixer really allocated, so its size is the channel count used
    // for every range check below.
    SdlAudioBackend() : gains_(static_cast<size_t>(mixer().AllocateChannels(kInitialVoices)), 1.0f) {}

    ~SdlAudioBackend() override {
        // Playback halts before the music and chunks it reads from are freed, and those are freed
        // before the device closes. The last three calls undo the opening steps in reverse.
        mixer().HaltChannel(-1);
        mixer().HaltMusic();
        if (music_) mixer().FreeMusic(music_);
        for (auto& [name, chunk] : chunks_) {
            if (chunk) mixer().FreeChunk(chunk);
        }
        mixer().CloseAudio();
        mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& file, bool loop, std::string* error) override {
        // Halted first because the track's decoder and bytes may be replaced below. A file that
        // then fails leaves silence, not the old track.
        mixer().HaltMusic();
        // The same track is started again from its loaded decoder without reading the file.
        if (!music_ || file != musicFile_) {
            if (music_) mixer().FreeMusic(music_);
            // Pointer and name are cleared before anything can fail, so after an error the next
            // call loads afresh. The old decoder must be freed before readSound replaces the bytes
            // it streams from.
            music_ = nullptr;
            musicFile_.clear();
            // The music decoder streams from these bytes for as long as the track lives.
            if (!readSound(file, &musicBytes_, error)) return false;
            music_ = mixer().LoadMUS_RW(
                SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
            if (!music_) {
                if (error) *error = std::string("could not be decoded: ") + SDL_GetError();
                return false;
            }
            musicFile_ = file;
        }
        // -1 repeats without end, 0 plays once.
        if (mixer().PlayMusic(music_, loop ? -1 : 0) != 0) {
            if (error) *error = std::string("could not be played: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    void pauseMusic() override { mixer().PauseMusic(); }
    void resumeMusic() override { mixer().ResumeMusic(); }
    void stopMusic() override { mixer().HaltMusic(); }
    void setMusicVolume(float volume) override { mixer().VolumeMusic(mixerVolume(volume)); }

    int playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain,
                   std::string* error) override {
        Mix_Chunk* chunk = loadChunk(file, error);
        if (!chunk) return -1;
        // The channel is chosen here rather than by the mixer so that its volume and panning
        // are in place before the first sample plays.
        int channel = 0;
        const int count = static_cast<int>(gains_.size());
        // Playing also reports a paused channel, so a paused effect keeps its channel.
        while (channel < count && mixer().Playing(channel))
            ++channel;
        if (channel == count) {
            gains_.resize(static_cast<size_t>(mixer().AllocateChannels(count + kVoicesAddedWhenFull)), 1.0f);
            // If the mixer granted no more channels, channel still equals the old count and would
            // index past the end of gains_.
            if (channel >= static_cast<int>(gains_.size())) {
                if (error) *error = "no free mixer channel";
                return -1;
            }
        }
        // The gain is kept unscaled so that setEffectsVolume can work out the product again. An
        // effects volume of 0.5 and a gain of 0.5 give mixer volume 32.
        gains_[static_cast<size_t>(channel)] = gain;
        mixer().Volume(channel, mixerVolume(effectsVolume_ * gain));
        const float p = std::clamp(pan, -1.0f, 1.0f);
        // Panning only lowers the side turned away from: pan 0 gives 255 and 255, pan 0.5 gives
        // 128 left and 255 right, pan -1 gives 255 and 0.
        mixer().SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
                           static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p))));
        if (mixer().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
            if (error) *error = std::string("could not be played: ") + SDL_GetError();
            return -1;
        }
        return channel;
    }

    bool isVoiceBusy(int voice) const override {
        // The range check matters for -1, the result of a failed playEffect: the mixer would take
        // it as a question about all channels.
        return voice >= 0 && voice < static_cast<int>(gains_.size()) && mixer().Playing(voice) != 0;
    }
    void stopVoice(int voice) override {
        // Without the check, stopping voice -1 would halt every channel.
        if (voice >= 0 && voice < static_cast<int>(gains_.size())) mixer().HaltChannel(voice);
    }
    void stopAllVoices() override { mixer().HaltChannel(-1); }
    void pauseAllVoices() override { mixer().Pause(-1); }
    void resumeAllVoices() override { mixer().Resume(-1); }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        // Applied to idle channels too; playEffect sets the volume again when it takes one.
        for (size_t i = 0; i < gains_.size(); ++i)
            mixer().Volume(static_cast<int>(i), mixerVolume(volume * gains_[i]));
    }

private:
    // A failure is remembered too, so a broken file is read and decoded only once.
    Mix_Chunk* loadChunk(const std::string& file, std::string* error) {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) {
            std::vector<uint8_t> bytes;
            std::string why;
            Mix_Chunk* chunk = nullptr;
            // When reading fails, why already holds the reason and decoding is skipped.
            if (readSound(file, &bytes, &why)) chunk = decodeChunk(bytes, &why);
            it = chunks_.emplace(file, chunk).first;
            if (!chunk) failures_[file] = why;
        }
        if (!it->second && error) *error = failures_[file];
        return it->second;
    }

    // Owns the decoded chunks until the destructor; null marks a file that failed, with its reason
    // in failures_.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, std::string> failures_;
    std::vector<float> gains_; // per channel
    float effectsVolume_ = 1.0f;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    // Must stay unchanged while music_ exists.
    std::vector<uint8_t> musicBytes_;
};

} // namespace

// Each failure undoes the steps already taken, so a null result leaves nothing open.
std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (!mixer().problem.empty()) {
        if (error) *error = "SDL2_mixer cannot be loaded: " + mixer().problem;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    // Missing MP3 support is only logged, as other formats can still play.
    if ((mixer().Init(wanted) & MIX_INIT_MP3) == 0)
        log("AudioEngine: MP3 decoding is not available: %s", SDL_GetError());
    // Stereo at 44100 Hz; a buffer of 1024 frames lasts about 23 ms.
    if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = SDL_GetError();
        mixer().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioBackend>();
}

std::string soundDecodeProblem(const std::vector<uint8_t>& bytes) {
    if (!mixer().problem.empty()) return "SDL2_mixer cannot be loaded: " + mixer().problem;
    // QuerySpec returns 0 while no device is open.
    if (mixer().QuerySpec(nullptr, nullptr, nullptr) == 0) return "the audio device is not open";
    if (bytes.empty()) return "the file is empty (0 bytes)";
    std::string why;
    Mix_Chunk* chunk = decodeChunk(bytes, &why);
    if (!chunk) return why;
    // Read before the chunk is freed.
    const bool silent = chunk->alen == 0;
    mixer().FreeChunk(chunk);
    return silent ? "decodes to no sound at all" : "";
}

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
    std::string error;
    // The result is never null, so the caller needs no check.
    if (auto backend = openSdlAudioBackend(&error)) return backend;
    log("AudioEngine: no audio device (%s); playing without sound", error.c_str());
    return std::make_unique<RecordingAudioBackend>();
}

} // namespace engine
