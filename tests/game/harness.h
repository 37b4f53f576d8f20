// The game test harness: the real game code on a fixed clock, with recording audio, a recording
// host channel, a temporary settings file, a private asset folder and a seeded random source.
//
// A test derives its fixture from GameHarness (or uses it as a member). Everything the harness
// sets up is torn down again, so each test starts from a fresh process state: the singletons are
// destroyed and the game-wide values go back to their initial values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneKind.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/vec2.h"
#include "engine/platform/host_channel.h"
#include "engine/runner/input_injector.h"

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine
class GameApplication;
class SceneFrame;

class GameHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- The world -------------------------------------------------------------------------
    /// A window of `width` x `height` pixels with the design resolution the game picks for it
    /// (without launching the game).
    void useWindow(float width, float height);
    /// Drops the director with its scenes and starts a fresh one with a window of that size
    /// (for a table of cases in one test); pictures are read afresh.
    void freshDirector(float width, float height);
    /// A picture of w x h pixels in the asset folder (a missing one shows as a 16 x 16
    /// placeholder).
    void addPicture(const std::string& name, int width, int height);
    /// A sound file in the asset folder (the recording audio refuses missing files).
    void addSound(const std::string& name);
    /// The sounds the toolkit and the frame play.
    void addCommonSounds();
    /// A copy of the committed pack's file `name` (a particle description, a picture).
    void addPackAsset(const std::string& name);
    /// Starts the game the way a host does: the start-up hook, then the launch.
    GameApplication* launch();

    // --- Time and input (design points on screen, origin bottom left) ------------------------
    /// Runs the game for `seconds` in frames of 1/60 s.
    void advance(double seconds);
    void frame();
    /// Input goes through the same injector as the headless runner's scripts: each event is
    /// followed by one frame; a tap is down, frame, up, frame.
    void tap(float x, float y);
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    void touchCancel(float x, float y);
    /// Down at `from`, a move every frame along the line for `seconds`, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    void backKey();
    /// Where a node's position lies on screen, in design points.
    static engine::Vec2 onScreen(const engine::Node* node);
    /// A tap on the node's position.
    void tapNode(const engine::Node* node);
    /// Runs frames until the director has started `count` screens in all, for at most `limit`
    /// seconds; the start time of the last one, or -1.
    double untilScreens(size_t count, double limit);

    // --- What happened ----------------------------------------------------------------------
    engine::RecordingAudioBackend& audio();
    engine::RecordingHostChannel& host() { return *host_; }
    /// The trace since SetUp (or clearTrace): "T KIND DETAILS" lines.
    const std::vector<std::string>& trace() const { return trace_; }
    void clearTrace() { trace_.clear(); }
    /// Trace lines of `kind`, without their time: "KIND DETAILS".
    std::vector<std::string> traceOf(const std::string& kind) const;
    /// The engine log lines since SetUp.
    std::vector<std::string> logLines() const;
    /// The layer of the running scene when it is a game screen.
    SceneFrame* runningScreen() const;
    /// A screen the director started running, and the game time it started at.
    struct Started {
        SceneKind kind;
        double time;
    };
    /// Screens in the order the director started them.
    const std::vector<Started>& startedScreens() const { return started_; }
    /// The exit code the game asked for, if it did.
    std::optional<int> exitCode() const { return exitCode_; }
    /// Game time in seconds.
    double now() const;
    /// The first sprite of the running scene showing `picture`, in drawing order; null if none.
    engine::Sprite* findSprite(const std::string& picture) const;
    /// Particle systems made from `file` among the running screen's children.
    size_t particlesFrom(const std::string& file) const;
    /// Sound effects started since SetUp (or clearTrace) whose file name contains `file`.
    size_t effectsPlayed(const std::string& file) const;

    std::filesystem::path settingsPath() const { return dir_ / "settings.json"; }
    /// Drops the settings store and reads the file again, as the next launch would: only what
    /// was flushed is still there.
    void reopenSettings();
    std::filesystem::path assetDir() const { return dir_ / "assets"; }

private:
    engine::InputInjector& input();

    std::unique_ptr<engine::InputInjector> input_;
    std::filesystem::path dir_;
    std::vector<std::string> trace_;
    std::vector<Started> started_;
    std::optional<int> exitCode_;
    engine::RecordingHostChannel* host_ = nullptr;
};

/// The sprites under `root` (itself included) in the order they are drawn, hidden ones too.
std::vector<engine::Sprite*> spritesInDrawingOrder(engine::Node* root);

/// Puts every game-wide value back to what it is when the program starts.
void resetGameGlobals();
