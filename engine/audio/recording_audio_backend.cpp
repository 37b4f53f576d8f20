/*
 * Turns each audio call into a change of plain records instead of sound. Starting music or an
 * effect goes through checkFile first, and the records change only when the file passes. A voice
 * is addressed by its index in voices_, which grows but never shrinks here, so an index stays
 * valid for the life of the object. The busy flag alone decides whether a voice can be handed out.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>

#include "engine/platform/assets.h"

namespace engine {

RecordingAudioBackend::RecordingAudioBackend() : voices_(kInitialVoices) {}

bool RecordingAudioBackend::checkFile(const std::string& file, std::string* error) {
    std::string problem = soundFileProblem(file);
    if (problem.empty()) {
        // Read and checked once per name; a missing file is looked for again (it may come).
        auto it = checked_.find(file);
        if (it == checked_.end()) {
            std::optional<std::vector<uint8_t>> bytes = readAsset(file);
            it =
                checked_.emplace(file, bytes ? soundContentProblem(file, *bytes) : "could not be read").first;
        }
        problem = it->second;
    }
    if (problem.empty()) return true;
    if (error) *error = std::move(problem);
    return false;
}

bool RecordingAudioBackend::playMusic(const std::string& file, bool loop, std::string* error) {
    if (!checkFile(file, error)) return false;
    // Replaced only after the check, so a refused file leaves the current track as it was.
    music_ = {file, loop, true, false};
    return true;
}

void RecordingAudioBackend::pauseMusic() {
    // A stopped track is not marked paused, so paused implies playing.
    if (music_.playing) music_.paused = true;
}

void RecordingAudioBackend::resumeMusic() {
    music_.paused = false;
}

void RecordingAudioBackend::stopMusic() {
    music_.playing = false;
    music_.paused = false;
}

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain,
                                      std::string* error) {
    if (!checkFile(file, error)) return -1;
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.busy; });
    if (free == voices_.end() && voices_.size() + kVoicesAddedWhenFull <= kMaxVoices) {
        voices_.resize(voices_.size() + kVoicesAddedWhenFull);
        // resize may move the voices, so the iterator is taken anew; it names the first added
        // voice, since the earlier ones are all busy.
        free = voices_.end() - kVoicesAddedWhenFull;
    }
    if (free == voices_.end()) {
        // Among one-shot voices the smallest started wins: with a loop started 3rd and one-shots
        // 4th and 5th, the 4th gives up its voice and its index.
        for (auto v = voices_.begin(); v != voices_.end(); ++v) {
            if (!v->loop && (free == voices_.end() || v->started < free->started)) free = v;
        }
        if (free == voices_.end()) {
            if (error) *error = "no free voice (" + std::to_string(kMaxVoices) + " looping sounds play)";
            return -1;
        }
    }
    *free = {file, loop, pitch, pan, gain, true, false, ++playsStarted_};
    return static_cast<int>(free - voices_.begin());
}

bool RecordingAudioBackend::isVoiceBusy(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[static_cast<size_t>(voice)].busy;
}

void RecordingAudioBackend::stopVoice(int voice) {
    finishVoice(voice);
}

void RecordingAudioBackend::finishVoice(int voice) {
    if (!isVoiceBusy(voice)) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    // File, pitch and the other settings stay readable until the voice is used again.
    v.busy = false;
    v.paused = false;
}

void RecordingAudioBackend::stopAllVoices() {
    for (size_t i = 0; i < voices_.size(); ++i)
        finishVoice(static_cast<int>(i));
}

void RecordingAudioBackend::pauseAllVoices() {
    for (Voice& v : voices_)
        v.paused = v.busy;
}

void RecordingAudioBackend::resumeAllVoices() {
    for (Voice& v : voices_)
        v.paused = false;
}

int RecordingAudioBackend::busyVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.busy; }));
}

} // namespace engine
