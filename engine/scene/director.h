// Director: runs the scenes, owns the per-frame machinery and the drawing surface.
//
// One thread: the host calls tick(dt) once per frame with the animation interval. A tick runs,
// in order: scheduled callbacks, actions, the scene transition, then drawing. Scene changes
// asked for during a tick happen in that tick's transition step.
#pragma once

#include <functional>
#include <memory>

#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/render/render_queue.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();
    /// Destroys the director with its scenes and managers; the next getInstance makes a new one.
    /// For tests and for shutting the program down.
    static void destroyInstance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

    // --- Scenes --------------------------------------------------------------------------
    void runWithScene(RefPtr<Scene> scene);
    /// Replaces the running scene at the next transition step, without a transition: the old
    /// scene leaves the stage and is cleaned up, then the new one enters. The last request
    /// before the transition step wins; asking for the running scene itself cancels a pending
    /// change (a scene cannot replace itself).
    void replaceScene(RefPtr<Scene> scene);
    /// Replaces the running scene through a fade to black and back lasting `duration` seconds
    /// (0: no fade). The new scene enters the stage when the fade starts, so its timers and
    /// actions count from there; the old one keeps running, and is shown, for the first half,
    /// and is cleaned up when the fade ends. No events are delivered while it runs. A scene
    /// change during a fade cuts the fade short.
    void replaceSceneWithFade(RefPtr<Scene> scene, float duration);
    Scene* getRunningScene() const { return runningScene_.get(); }
    bool isInTransition() const;
    /// A replaceScene asked for this frame has not happened yet.
    bool hasPendingScene() const { return static_cast<bool>(nextScene_); }

    // --- Time ----------------------------------------------------------------------------
    /// One frame: timers, actions, transition, drawing.
    void tick(float dt);
    /// One frame without the drawing: what tick does up to the transition. Returns whether the
    /// frame ran (not when paused or ended). Benchmarks of the update use it.
    bool updateFrame(float dt);
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends the director: the running scene is released at the next tick and the host's loop
    /// stops (isEnded).
    void end();
    bool isEnded() const { return ended_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    /// Game time in seconds: the sum of all ticks' dt (paused ticks included).
    double getTotalTime() const { return totalTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // --- The surface ---------------------------------------------------------------------
    void setOpenGLView(RefPtr<GLView> view);
    GLView* getOpenGLView() const { return view_.get(); }
    /// The design area's size in points (the whole window with the exact-fit policy).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    /// The window's size in pixels.
    Size getFrameSize() const;
    /// View coordinates (design points, origin top left) to GL coordinates (origin bottom left).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    enum class Projection { TwoD };
    void setProjection(Projection p) { projection_ = p; }

    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return renderer_.get(); }
    /// The queue of the last frame drawn (tests and dump look at it).
    const RenderQueue& getRenderQueue() const { return queue_; }

    ActionManager* getActionManager() const { return actionManager_.get(); }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    /// Called each time a scene starts running (the trace's "scene" event).
    void setSceneStartedCallback(std::function<void(Scene*)> callback) {
        sceneStarted_ = std::move(callback);
    }

private:
    Director();
    void setNextScene();
    void updateTransition(float dt);
    void finishTransition();
    void drawScene();
    void startScene(Scene* scene);
    /// Takes a scene off the stage for good and lets the pictures only it used go.
    void dropScene(RefPtr<Scene> scene);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<GLView> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    float nextSceneFade_ = 0.0f; // > 0: nextScene_ comes in through a fade of this length
    // The fade in progress: the scene going out is still drawn during the first half.
    RefPtr<Scene> outgoingScene_;
    float fadeDuration_ = 0.0f;
    double fadeElapsed_ = 0.0;
    bool fading_ = false;
    bool purgePending_ = false;
    RenderQueue queue_;
    std::function<void(Scene*)> sceneStarted_;

    float animationInterval_ = 1.0f / 60.0f;
    double totalTime_ = 0.0;
    uint64_t totalFrames_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    Projection projection_ = Projection::TwoD;
};

} // namespace engine
