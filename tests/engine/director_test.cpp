// The director: scene changes with and without a fade, pause, end, the surface and the order of
// the work in one frame.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// Drives the director frame by frame through tick() and frames(), then checks scene lifetimes,
// timers, actions and what was drawn. A NullRenderer counts the frames drawn, and lastFrame()
// reads the render queue the latest tick left behind, so a fade can be followed without a GPU.
// Frame numbers matter: timers and actions run before the transition step, so a scene that enters
// in frame 1 gets its first timer step in frame 2. The last test leaves frames aside and maps
// window pixels to design points.
class DirectorTest : public StageTest {
protected:
    // The base SetUp has to run first because it supplies the director used here.
    // EndReleasesTheScenesAtTheNextFrame calls this again after destroying the director, so it
    // must rebuild the whole fixture state.
    void SetUp() override {
        StageTest::SetUp();
        auto r = std::make_unique<NullRenderer>();
        // Taken before the move below, which leaves r empty.
        renderer = r.get();
        director->setRenderer(std::move(r));
    }

    // What the last frame showed: 'r' or 'g' for a red or green colour layer, '-' for neither,
    // and the alpha of the fade's black veil, -1 when there was none.
    struct Shown {
        char layer = '-';
        int veil = -1;
    };
    // Reads the first corner colour of each command's first quad. The fade's veil is told apart by
    // its globalZ, the largest float, and is tested before the layer colours. If several layers
    // match, the last one in the queue wins.
    Shown lastFrame() const {
        Shown s;
        const RenderQueue& q = director->getRenderQueue();
        for (const DrawCommand& cmd : q.commands()) {
            const Color4B c = q.quads()[cmd.firstQuad].corners[0].color;
            if (cmd.globalZ == std::numeric_limits<float>::max()) {
                // The bytes are added as ints, so the sum cannot wrap round to 0 and is 0 only
                // when each channel is 0.
                EXPECT_EQ(c.r + c.g + c.b, 0) << "the veil is black";
                s.veil = c.a;
            } else if (c.r == 255) {
                s.layer = 'r';
            } else if (c.g == 255) {
                s.layer = 'g';
            }
        }
        return s;
    }

    // Borrowed: the director owns the renderer, so this dangles once the director is destroyed,
    // until SetUp sets it again.
    NullRenderer* renderer = nullptr;
};

TEST_F(DirectorTest, ReplaceWithoutTransitionHappensInTheNextFrame) {
    bool oldGone = false;
    int oldFired = 0;
    {
        // The inner block drops the local handle, leaving the scene as the owner. Otherwise
        // oldGone could not turn true when the scene is released.
        auto old = Probe::create(&oldGone);
        scene->addChild(old);
        old->scheduleOnce([&](float) { ++oldFired; }, 0.1f, "t");
    }
    auto next = Scene::create();
    int frame = 0, firedAt = -1;
    next->scheduleOnce([&](float) { firedAt = frame; }, 0.5f, "t"); // armed before it runs, as an init does
    std::vector<Scene*> started;
    director->setSceneStartedCallback([&](Scene* s) { started.push_back(s); });

    director->replaceScene(next);
    EXPECT_EQ(director->getRunningScene(), scene)
        << "nothing changes before the next frame's transition step";
    ++frame;
    director->tick(kFrame);
    EXPECT_EQ(director->getRunningScene(), next.get());
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(director->isInTransition());
    EXPECT_TRUE(oldGone) << "the old scene is cleaned up and released at once";
    EXPECT_EQ(started, std::vector<Scene*>{next.get()});
    // Forty frames are well past both timers: the old one would have fired at frame 6 (0.1 s), and
    // the new one is due at 31.
    while (frame < 40) {
        ++frame;
        director->tick(kFrame);
    }
    EXPECT_EQ(oldFired, 0);
    // Frame 1 runs its timers before the scene enters, so the 30 steps that make 0.5 s are frames
    // 2 to 31.
    EXPECT_EQ(firedAt, 31) << "the new scene's timers count from the frame it entered the stage";
}

TEST_F(DirectorTest, FadeToBlackAndBack) {
    bool oldGone = false;
    int frame = 0, oldTimerAt = -1, newTimerAt = -1, newSteps = 0;
    {
        // Held by the old scene alone after this block, so oldGone tells exactly when the fade
        // lets go of that scene.
        auto old = Probe::create(&oldGone);
        scene->addChild(old);
        old->addChild(ColorLayer::create({255, 0, 0, 255}));
        // The outgoing scene keeps running until the end of the fade: a touch gate it holds
        // still reopens on time.
        old->scheduleOnce([&](float) { oldTimerAt = frame; }, 0.3f, "t");
    }
    auto next = Scene::create();
    auto green = ColorLayer::create({0, 255, 0, 255});
    next->addChild(green);
    green->scheduleOnce([&](float) { newTimerAt = frame; }, 0.5f, "t");
    green->runAction(StepProbe::create([&] { ++newSteps; }));
    std::vector<Scene*> started;
    director->setSceneStartedCallback([&](Scene* s) { started.push_back(s); });

    director->replaceSceneWithFade(next, 1.0f);
    // Frame 1 has no veil and sets this to -1, so the first veil in frame 2 already counts as
    // darkening.
    int lastVeil = 0;
    for (frame = 1; frame <= 61; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        director->tick(kFrame);
        const Shown s = lastFrame();
        // The fade starts in this frame's transition step and lasts 60 frames after it; the
        // old scene shows during the first half, the new one during the second.
        EXPECT_EQ(director->isInTransition(), frame <= 60);
        EXPECT_EQ(s.layer, frame <= 30 ? 'r' : 'g');
        EXPECT_EQ(s.veil >= 0, frame >= 2 && frame <= 60);
        if (frame >= 2 && frame <= 31) {
            EXPECT_GT(s.veil, lastVeil) << "darkening";
        } else if (frame >= 32 && frame <= 60) {
            EXPECT_LT(s.veil, lastVeil) << "lightening";
        }
        lastVeil = s.veil;
        if (frame == 16 || frame == 46) {
            // Frame 16 is 15 steps into 60, half of the darkening half: 255 / 2 = 127.5. Frame 46
            // is 45 steps in, half way through the lightening.
            EXPECT_NEAR(s.veil, 128, 1) << "half dark a quarter of the way in and out";
        }
        if (frame == 31) {
            // 30 of 60 steps: the veil is opaque in the very frame where the shown layer changes
            // from red to green, which hides the switch.
            EXPECT_EQ(s.veil, 255);
        }
        EXPECT_EQ(oldGone, frame == 61) << "the old scene is cleaned up at the end, not before";
        if (frame == 1) {
            EXPECT_TRUE(next->isRunning()) << "the new scene enters the stage at the start";
            EXPECT_EQ(started, std::vector<Scene*>{next.get()});
        }
    }
    // 0.3 s is 18 frames. The old scene was already on the stage in frame 1, so its count starts
    // one frame earlier than the new scene's.
    EXPECT_EQ(oldTimerAt, 18);
    EXPECT_EQ(newTimerAt, 31) << "0.5 s counted from the start of the fade";
    // Frames 2 to 61. In frame 1 the actions had already run when the new scene entered.
    EXPECT_EQ(newSteps, 60);
    EXPECT_EQ(director->getRunningScene(), next.get());
}

TEST_F(DirectorTest, ASceneChangeDuringAFadeCutsItShort) {
    bool firstGone = false, secondGone = false;
    scene->addChild(Probe::create(&firstGone));
    auto second = Scene::create();
    second->addChild(Probe::create(&secondGone));
    director->replaceSceneWithFade(second, 1.0f);
    // Gives up the test's handle, so secondGone depends only on the director letting go.
    second.reset();
    // One frame starts the fade and nine advance it, so it is still in its first half when the
    // third scene is asked for.
    frames(10);
    auto third = Scene::create();
    director->replaceScene(third);
    frames(1);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), third.get());
    EXPECT_TRUE(third->isRunning());
}

TEST_F(DirectorTest, ReplacingTheRunningSceneByItselfChangesNothing) {
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    director->replaceScene(RefPtr<Scene>(scene));
    director->replaceSceneWithFade(RefPtr<Scene>(scene), 1.0f);
    // Exactly the 30 frames of the 0.5 s timer. Had the scene left and entered again, its timer
    // would have been lost or late.
    frames(30);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(fired, 1) << "its timers survived";
}

TEST_F(DirectorTest, PauseStopsTimersActionsTransitionAndDrawing) {
    auto node = Node::create();
    scene->addChild(node);
    int fired = 0, steps = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    node->runAction(StepProbe::create([&] { ++steps; }));
    frames(15);
    const uint64_t drawn = renderer->frames();
    director->pause();
    // Two seconds, far more than the 0.25 s the timer still needs, so a clock that ran on during
    // the pause would show.
    frames(120);
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(renderer->frames(), drawn);
    director->resume();
    // 15 + 14 = 29 running frames, one short of 0.5 s. This also shows that the paused time is not
    // made up in one big step.
    frames(14);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1) << "30 running frames in all";
    EXPECT_EQ(steps, 30);
    EXPECT_EQ(renderer->frames(), drawn + 15);

    // A fade stands still too.
    director->replaceSceneWithFade(Scene::create(), 1.0f);
    // The first of these frames starts the fade and the other nine advance it. After the pause, 50
    // more make 59 steps of 60, and the single frame after that ends it.
    frames(10);
    director->pause();
    frames(100);
    EXPECT_TRUE(director->isInTransition());
    director->resume();
    frames(50);
    EXPECT_TRUE(director->isInTransition());
    frames(1);
    EXPECT_FALSE(director->isInTransition());
}

TEST_F(DirectorTest, EndReleasesTheScenesAtTheNextFrame) {
    for (bool duringFade : {false, true}) {
        SCOPED_TRACE(duringFade ? "during a fade" : "while a scene runs");
        // Each pass needs a fresh director, since the previous pass has ended the one it used.
        Director::destroyInstance();
        SetUp();
        // incomingGone starts true because the pass without a fade has no incoming scene, yet
        // shares the final check. The fade pass sets it to false before creating its probe.
        bool runningGone = false, incomingGone = true;
        int fired = 0;
        {
            auto p = Probe::create(&runningGone);
            scene->addChild(p);
            p->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
        }
        if (duringFade) {
            auto next = Scene::create();
            incomingGone = false;
            next->addChild(Probe::create(&incomingGone));
            director->replaceSceneWithFade(next, 1.0f);
            // One frame starts the fade, so the director holds both scenes when end() is called.
            frames(1);
        }
        director->end();
        EXPECT_TRUE(director->isEnded());
        EXPECT_FALSE(runningGone) << "released at the next tick, not inside the caller";
        const uint64_t drawn = renderer->frames();
        // Long enough for the 0.1 s timer to have fired if the old scene were still being stepped.
        frames(30);
        EXPECT_TRUE(runningGone);
        EXPECT_TRUE(incomingGone);
        EXPECT_EQ(director->getRunningScene(), nullptr);
        EXPECT_FALSE(director->isInTransition());
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(renderer->frames(), drawn);
    }
}

// One frame: timers, then actions, then the transition, then drawing. A scene change asked for
// by a timer happens in the same frame, and the new scene is what gets drawn.
TEST_F(DirectorTest, TickOrder) {
    std::vector<std::string> order;
    auto oldNode = Probe::create();
    scene->addChild(oldNode);
    oldNode->onDraw = [&] { order.push_back("draw old"); };
    oldNode->runAction(StepProbe::create([&] { order.push_back("action"); }));
    auto next = Scene::create();
    auto newNode = Probe::create();
    next->addChild(newNode);
    newNode->onDraw = [&] { order.push_back("draw new"); };
    // With a delay of 0 the timer fires in the first tick, before the transition step that picks
    // up the replacement.
    oldNode->scheduleOnce(
        [&](float) {
            order.push_back("timer");
            director->replaceScene(next);
        },
        0.0f, "t");
    director->setSceneStartedCallback([&](Scene*) { order.push_back("scene"); });

    director->tick(kFrame);
    // The old node's action still runs after the replacement was asked for, but "draw old" is
    // missing because the switch comes before drawing.
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "action", "scene", "draw new"}));
}

struct SurfaceCase {
    Size frame;  // window pixels
    Size design; // design points
};

TEST_F(DirectorTest, DesignResolutionWithExactFit) {
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f) << "the host's default frame";
    const SurfaceCase cases[] = {
        {{768, 1024}, {768, 1024}},  {{1536, 2048}, {768, 1024}},
        {{1080, 1920}, {768, 1024}}, // a tall phone: stretched more in y than in x
        {{2048, 1536}, {1024, 768}}, // landscape
        {{1280, 720}, {1024, 768}},  // squashed in y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        auto view = GLView::createWithFrameSize("test", c.frame);
        view->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        EXPECT_EQ(director->getWinSize(), c.design);
        EXPECT_EQ(director->getVisibleSize(), c.design);
        EXPECT_EQ(director->getFrameSize(), c.frame);
        // ExactFit scales each axis on its own: 1080x1920 on 768x1024 gives 1.40625 in x and 1.875
        // in y.
        EXPECT_FLOAT_EQ(view->getScaleX(), c.frame.width / c.design.width);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.frame.height / c.design.height);

        // The window's corners and centre land on the design area's, whatever the stretch.
        const float fw = c.frame.width, fh = c.frame.height, dw = c.design.width, dh = c.design.height;
        // Window pixels count down from the top left, GL points up from the bottom left. The last
        // point lies off both centre lines, so a missing flip or swapped axes would show.
        const struct {
            Vec2 pixels, gl;
        } points[] = {{{0, 0}, {0, dh}},
                      {{fw, fh}, {dw, 0}},
                      {{0, fh}, {0, 0}},
                      {{fw / 2, fh / 2}, {dw / 2, dh / 2}},
                      {{fw / 4, fh / 8}, {dw / 4, dh * 7 / 8}}};
        for (const auto& p : points) {
            // Two steps: the view undoes the stretch, then the director flips y. In the 1080x1920
            // case, pixel (270, 240) becomes (192, 128) and then (192, 896).
            const Vec2 gl = director->convertToGL(view->windowPixelsToView(p.pixels));
            EXPECT_NEAR(gl.x, p.gl.x, 1e-3);
            EXPECT_NEAR(gl.y, p.gl.y, 1e-3);
            const Vec2 back = director->convertToUI(gl);
            // Converting back flips y again: 896 returns to 1024 - 896 = 128.
            EXPECT_NEAR(back.y, dh - p.gl.y, 1e-3);
        }
    }
}

} // namespace
} // namespace engine::testing
