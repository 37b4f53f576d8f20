/*
 * Puts effect ids and volume limits in front of a replaceable backend. Calls that play, stop or
 * change sound write their trace event before the backend acts. playEffect records the new id
 * under the voice the backend chose, and stopEffect and isEffectPlaying search that record, so an
 * id replaced by a later sound finds nothing. The shared instance is built on first use, so the
 * backend factory has to be set before then.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace engine {

namespace {

AudioEngine* g_audio = nullptr;

std::unique_ptr<AudioBackend> makeRecordingBackend() {
    return std::make_unique<RecordingAudioBackend>();
}

std::unique_ptr<AudioBackend> (*g_factory)() = makeRecordingBackend;

float clampVolume(float v) {
    // NaN needs its own case because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

std::string formatVolume(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_audio) g_audio = new AudioEngine();
    return g_audio;
}

void AudioEngine::end() {
    // Pointers obtained from getInstance earlier must not be used after this.
    delete g_audio;
    g_audio = nullptr;
}

void AudioEngine::setBackendFactory(std::unique_ptr<AudioBackend> (*factory)()) {
    // An instance that already exists keeps its backend. Null restores the recording backend.
    g_factory = factory ? factory : makeRecordingBackend;
}

AudioEngine::AudioEngine() : backend_(g_factory()) {
    // A factory may return null; the other methods use backend_ without checking.
    if (!backend_) backend_ = makeRecordingBackend();
}

AudioEngine::~AudioEngine() {
    backend_->stopAllVoices();
    backend_->stopMusic();
}

void AudioEngine::reportFailure(const std::string& file, const std::string& error) {
    // The name alone decides, so a later failure of the same file for another reason is not
    // logged.
    if (reported_.insert(file).second) log("AudioEngine: [%s] %s", file.c_str(), error.c_str());
}

// --- Music ---------------------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace::event("music", loop ? file + " loop" : file);
    std::string error;
    if (!backend_->playMusic(file, loop, &error)) reportFailure(file, error);
}

void AudioEngine::pauseBackgroundMusic() {
    trace::event("music-pause");
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    trace::event("music-resume");
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    trace::event("music-stop");
    backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is what is kept, traced and sent on: 1.5 becomes 1.
    musicVolume_ = clampVolume(volume);
    trace::event("music-volume", formatVolume(musicVolume_));
    backend_->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const {
    return musicVolume_;
}

// --- Effects -------------------------------------------------------------------------------

uint32_t AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The id is taken before the file is tried, so a failed effect uses one up: if the first
    // fails, the next still gets 2.
    const uint32_t id = ++lastEffectId_;
    trace::event("sfx", std::to_string(id) + " " + file + (loop ? " loop" : ""));
    std::string error;
    // A NaN pan plays in the centre.
    const int voice = backend_->playEffect(
        file, loop, pitch, std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f), clampVolume(gain), &error);
    if (voice < 0) {
        reportFailure(file, error);
        return id; // an id that stops nothing
    }
    // The list grows to fit the voice: voice 3 on an empty list makes four entries, with 0 for
    // those that hold no effect.
    if (static_cast<size_t>(voice) >= voiceOwners_.size())
        voiceOwners_.resize(static_cast<size_t>(voice) + 1, 0);
    voiceOwners_[static_cast<size_t>(voice)] = id;
    return id;
}

int AudioEngine::voiceOf(uint32_t id) const {
    // Voices without an effect hold 0, so searching for 0 would wrongly find one of them.
    if (id == 0) return -1;
    auto it = std::find(voiceOwners_.begin(), voiceOwners_.end(), id);
    return it == voiceOwners_.end() ? -1 : static_cast<int>(it - voiceOwners_.begin());
}

void AudioEngine::stopEffect(uint32_t id) {
    trace::event("sfx-stop", std::to_string(id));
    const int voice = voiceOf(id);
    if (voice < 0) return;
    // Forgetting the id makes a second stop of it do nothing.
    voiceOwners_[static_cast<size_t>(voice)] = 0;
    // A sound that has come to its end leaves its voice idle: then there is nothing to stop.
    if (backend_->isVoiceBusy(voice)) backend_->stopVoice(voice);
}

bool AudioEngine::isEffectPlaying(uint32_t id) const {
    const int voice = voiceOf(id);
    // A sound that ends by itself leaves its id in the list, so the backend must be asked too.
    return voice >= 0 && backend_->isVoiceBusy(voice);
}

void AudioEngine::stopAllEffects() {
    trace::event("sfx-stop-all");
    backend_->stopAllVoices();
    // Old ids must not match whatever these voices play next.
    std::fill(voiceOwners_.begin(), voiceOwners_.end(), 0);
}

void AudioEngine::pauseAllEffects() {
    trace::event("sfx-pause-all");
    backend_->pauseAllVoices();
}

void AudioEngine::resumeAllEffects() {
    trace::event("sfx-resume-all");
    backend_->resumeAllVoices();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    trace::event("sfx-volume", formatVolume(effectsVolume_));
    backend_->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const {
    return effectsVolume_;
}

} // namespace engine
