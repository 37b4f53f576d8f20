/*
 * Keeps the single Director and drives its frames. tick() runs updateFrame(), which advances
 * timers, actions and the fade and then carries out a waiting scene change, and it draws only if
 * that returned true. Replacement requests just fill nextScene_ and nextSceneFade_; setNextScene()
 * makes the switch, keeping the old scene in outgoingScene_ while a fade lasts. end() only sets
 * flags, and the next updateFrame() releases the scenes.
 */
#include "engine/scene/director.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/actions/action_manager.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/scheduler/scheduler.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    Director* d = g_director;
    if (!d) return;
    // Scenes go first: their nodes unregister from the managers while those still exist.
    if (d->runningScene_) {
        d->runningScene_->onExit();
        d->runningScene_->cleanup();
    }
    if (d->outgoingScene_) {
        d->outgoingScene_->onExit();
        d->outgoingScene_->cleanup();
    }
    d->runningScene_.reset();
    d->outgoingScene_.reset();
    d->nextScene_.reset();
    // g_director still points here while the scenes above shut down, so a getInstance() call from
    // their onExit() or cleanup() finds this director instead of making a second one.
    delete d;
    g_director = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()), renderer_(std::make_unique<NullRenderer>()) {}

Director::~Director() = default;

// --- Scenes --------------------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) return;
    // With a scene already running the request waits for a transition step; otherwise the scene
    // enters the stage before this call returns.
    if (runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    nextScene_ = std::move(scene);
    nextSceneFade_ = 0.0f;
    setNextScene();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    replaceSceneWithFade(std::move(scene), 0.0f);
}

void Director::replaceSceneWithFade(RefPtr<Scene> scene, float duration) {
    assert(scene && "replaceScene: the scene is null (did its factory fail?)");
    if (!scene) return;
    if (scene == runningScene_) {
        // Taking it off the stage would clean up its timers, actions and listeners for good.
        log("Director: the running scene cannot replace itself; ignored");
        nextScene_.reset();
        return;
    }
    nextScene_ = std::move(scene);
    nextSceneFade_ = std::max(duration, 0.0f);
}

bool Director::isInTransition() const {
    return fading_;
}

void Director::startScene(Scene* scene) {
    scene->onEnter();
    if (sceneStarted_) sceneStarted_(scene);
}

// Needs nextScene_ to be set, as the incoming scene is used unchecked. The member is emptied
// first, so a replaceScene() made from the callbacks below is kept for a later transition step.
void Director::setNextScene() {
    RefPtr<Scene> incoming = std::move(nextScene_);
    nextScene_.reset();
    // If C arrives while A fades to B, A is dropped and B gets its onEnterTransitionDidFinish()
    // before B becomes the outgoing scene.
    if (fading_) finishTransition(); // a new change cuts the running fade short

    RefPtr<Scene> outgoing = std::move(runningScene_);
    runningScene_ = incoming;
    // A fade needs a scene to fade from; without one the new scene starts directly.
    if (nextSceneFade_ > 0.0f && outgoing) {
        // Both scenes live during the fade; the incoming one enters the stage now.
        outgoingScene_ = outgoing;
        fadeDuration_ = nextSceneFade_;
        fadeElapsed_ = 0.0;
        fading_ = true;
        startScene(runningScene_.get());
        return;
    }
    if (outgoing) dropScene(std::move(outgoing));
    startScene(runningScene_.get());
    runningScene_->onEnterTransitionDidFinish();
}

void Director::dropScene(RefPtr<Scene> scene) {
    scene->onExit();
    scene->cleanup();
    // This reference must go before the cache is swept, or the scene would still hold its pictures
    // and they would count as used. Callers move theirs in for the same reason.
    scene.reset();
    // The pictures only the scene that went used go with it.
    TextureCache::getInstance()->removeUnusedTextures();
}

void Director::updateTransition(float dt) {
    if (!fading_) return;
    fadeElapsed_ += dt;
    // Summed frame times can land just under the duration. The tolerance lets 0.499995 end a fade
    // of 0.5 s, instead of spending one more frame on it.
    if (fadeElapsed_ + 1e-5 >= fadeDuration_) finishTransition();
}

void Director::finishTransition() {
    fading_ = false;
    RefPtr<Scene> outgoing = std::move(outgoingScene_);
    outgoingScene_.reset();
    if (outgoing) dropScene(std::move(outgoing));
    if (runningScene_) runningScene_->onEnterTransitionDidFinish();
}

// --- Time ----------------------------------------------------------------------------------

void Director::tick(float dt) {
    if (updateFrame(dt)) drawScene();
}

bool Director::updateFrame(float dt) {
    totalTime_ += dt;
    ++totalFrames_;
    // Runs once, on the first frame after end(), and comes before the pause check so that a paused
    // director releases its scenes too.
    if (purgePending_) {
        purgePending_ = false;
        if (runningScene_) {
            runningScene_->onExit();
            runningScene_->cleanup();
            runningScene_.reset();
        }
        if (outgoingScene_) {
            outgoingScene_->onExit();
            outgoingScene_->cleanup();
            outgoingScene_.reset();
        }
        nextScene_.reset();
        fading_ = false;
        return false;
    }
    if (ended_) return false;
    if (paused_) return false; // timers, actions and drawing all stop
    scheduler_->update(dt);
    actionManager_->update(dt);
    // The fade advances before a new one can start, so a fade begun in this tick is first drawn at
    // elapsed time 0, with the old scene unveiled.
    updateTransition(dt);
    if (nextScene_) setNextScene();
    return true;
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::end() {
    // ended_ stays set, while purgePending_ lasts until the next frame. Waiting for that frame
    // lets a scene's own callback call end() without being destroyed while it runs.
    ended_ = true;
    purgePending_ = true;
}

// --- Drawing -------------------------------------------------------------------------------

void Director::drawScene() {
    // The pictures asked for since the last frame, decoded together.
    TextureCache::getInstance()->preload();
    queue_.clear();
    const Size win = getWinSize();
    float black = 0.0f; // opacity of the fade's black veil, 0..1
    Scene* shown = runningScene_.get();
    if (fading_ && fadeDuration_ > 0.0f) {
        // For a 1 s fade, half is 0.5: at 0.25 s the old scene shows under a veil of 0.5, at 0.5 s
        // the new one is fully black, and at 0.75 s the veil is back to 0.5.
        double half = fadeDuration_ * 0.5;
        if (fadeElapsed_ < half) {
            shown = outgoingScene_.get();
            black = static_cast<float>(fadeElapsed_ / half);
        } else {
            black = static_cast<float>(1.0 - (fadeElapsed_ - half) / half);
        }
        black = std::clamp(black, 0.0f, 1.0f);
    }
    if (shown) shown->visit(queue_, AffineTransform::identity());
    // Sorting comes before the veil is added, so the veil stays the last command.
    queue_.sortByGlobalZ();
    if (black > 0.0f) {
        // The veil covers everything, whatever global z-order the scene uses.
        Quad* q = queue_.addQuads(std::numeric_limits<float>::max(), nullptr, nullptr,
                                  BlendFunc::alphaPremultiplied(), 1);
        // Adding 0.5 rounds to the nearest step: a veil of 0.5 gives 127.5 + 0.5, so alpha 128.
        const Color4B c{0, 0, 0, static_cast<uint8_t>(black * 255.0f + 0.5f)};
        const Vec2 corners[4] = {{0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}};
        for (int i = 0; i < 4; ++i)
            q->corners[i] = {corners[i].x, corners[i].y, 0, 0, c};
    }
    if (renderer_) renderer_->renderFrame(queue_, win);
}

// --- The surface ---------------------------------------------------------------------------

void Director::setOpenGLView(RefPtr<GLView> view) {
    view_ = std::move(view);
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : GLView::getDefaultFrameSize();
}

Size Director::getFrameSize() const {
    return view_ ? view_->getFrameSize() : GLView::getDefaultFrameSize();
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // In a design area 640 high, y = 100 from the top becomes 540 from the bottom. The flip is its
    // own inverse, so convertToUI() uses the same formula.
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return {glPoint.x, getWinSize().height - glPoint.y};
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null puts the NullRenderer back, so getRenderer() still has an object to return.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

} // namespace engine
