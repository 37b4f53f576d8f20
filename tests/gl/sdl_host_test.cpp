// The SDL host on SDL's offscreen video driver: mouse and keys become the touch and the back key,
// minimising sends the application to the background, closing ends the loop, and each frame
// steps the game by the time since the one before, clamped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "sdl_host/sdl_host.h"

using engine::Vec2;
using sdl_host::SdlHost;
using sdl_host::TouchPhase;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlHost::Options options;
        options.width = 300;
        options.height = 200;
        // The test's clock: each frame reads the next time of clockTimes_, then keeps 1/60 s steps.
        options.clock = [this] {
            if (clockRead_ < clockTimes_.size()) return clockTimes_[clockRead_++];
            ++clockRead_;
            return (clockTimes_.empty() ? 0.0 : clockTimes_.back()) +
                   static_cast<double>(clockRead_ - clockTimes_.size()) / 60.0;
        };
        std::string error;
        host_ = SdlHost::create(options, &error);
        ASSERT_TRUE(host_) << error;
        auto view = engine::GLView::create("test");
        view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::ExactFit);
        engine::Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override {
        host_.reset();
        engine::Director::destroyInstance();
    }

    /// Runs the loop; before frame i the events of batch i are queued. After the last batch
    /// the window is closed.
    void play(std::vector<std::vector<SDL_Event>> batches) {
        batches.push_back({SDL_Event{SDL_QUIT}});
        size_t next = 0;
        auto push = [&] {
            if (next < batches.size()) {
                for (SDL_Event e : batches[next])
                    SDL_PushEvent(&e);
                ++next;
            }
        };
        push();
        callbacks_.frame = [&](float dt) {
            steps_.push_back(dt);
            ++frames_;
            push();
        };
        callbacks_.touch = [&](TouchPhase p, Vec2 at) { log_.push_back(describe(p, at)); };
        callbacks_.key = [&](engine::KeyCode k, bool pressed) {
            log_.push_back(std::string(pressed ? "key down " : "key up ") +
                           std::to_string(static_cast<int>(k)));
        };
        callbacks_.enterBackground = [&] { log_.push_back("background"); };
        callbacks_.enterForeground = [&] { log_.push_back("foreground"); };
        host_->run(callbacks_);
    }

    static std::string describe(TouchPhase p, Vec2 at) {
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %g %g", names[static_cast<int>(p)], at.x, at.y);
        return buf;
    }

    std::unique_ptr<SdlHost> host_;
    SdlHost::Callbacks callbacks_;
    std::vector<std::string> log_;
    std::vector<float> steps_;
    std::vector<double> clockTimes_;
    size_t clockRead_ = 0;
    int frames_ = 0;
};

// Real elapsed time between frames, never more than maxFrameStep (a stall does not jump the game
// ahead by seconds) nor less than nothing (a clock that steps back); the first frame, and the
// first after the background, step one frame interval whatever the clock says.
TEST_F(SdlHostTest, EachFrameStepsTheTimeSinceTheLastClampedToTheLongestStep) {
    clockTimes_ = {100.0, 100.020, 100.030, 105.0, 104.0, 104.05, 200.0, 200.010};
    play({{},
          {},
          {},
          {},
          {},
          {},
          {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
          {}});
    const std::vector<float> expected = {1.0f / 60.0f, 0.020f, 0.010f,       0.1f,
                                         0.0f,         0.05f,  1.0f / 60.0f, 0.010f};
    ASSERT_EQ(steps_.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(steps_[i], expected[i], 1e-5) << "frame " << i;
}

// The platform's callbacks come in on its own threads (Android's UI thread); the work they post
// runs once, on the loop's thread, before the next frame.
TEST_F(SdlHostTest, WorkPostedFromAnotherThreadRunsOnceOnTheLoopsThreadBeforeTheNextFrame) {
    std::vector<std::string> order;
    std::thread::id ranOn;
    std::thread poster([&] {
        sdl_host::postToGameThread([&] {
            order.push_back("work at frame " + std::to_string(frames_));
            ranOn = std::this_thread::get_id();
        });
    });
    poster.join();
    play({{}, {}});
    EXPECT_EQ(order, std::vector<std::string>{"work at frame 0"});
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SdlHostTest, AnnouncesTheDrawableAndInstallsTheRenderer) {
    EXPECT_EQ(host_->drawableWidth(), 300);
    EXPECT_EQ(host_->drawableHeight(), 200);
    EXPECT_EQ(engine::GLView::getDefaultFrameSize(), (engine::Size{300, 200}));
    EXPECT_EQ(engine::Director::getInstance()->getRenderer(), host_->renderer());
    EXPECT_EQ(host_->renderer()->surfaceWidth(), 300);
    EXPECT_EQ(engine::GLView::getGLContextAttrs().depthBits, 24);
}

TEST_F(SdlHostTest, TheLeftButtonIsTheTouchInViewCoordinates) {
    // 3 x 2 pixels per design point: window (150, 50) is view (50, 25).
    play({
        {mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 150, 50)},
        {mouseMotion(30, 100), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT)},
        {mouseButton(SDL_MOUSEBUTTONUP, 60, 40), mouseMotion(90, 90)},
        // Leaving the window mid-touch cancels it where it last was.
        {mouseButton(SDL_MOUSEBUTTONDOWN, 3, 2), windowEvent(SDL_WINDOWEVENT_LEAVE),
         mouseButton(SDL_MOUSEBUTTONUP, 6, 6)},
    });
    const std::vector<std::string> expected = {"began 50 25", "moved 10 50", "ended 20 20", "began 1 1",
                                               "cancelled 1 1"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(frames_, 4); // one frame after each batch; the close comes before a fifth
    for (float dt : steps_)
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
}

TEST_F(SdlHostTest, EscapeAndBackspaceAreTheBackKey) {
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    play({{key(SDL_KEYDOWN, SDLK_ESCAPE), repeat, key(SDL_KEYUP, SDLK_ESCAPE)},
          {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a), key(SDL_KEYUP, SDLK_BACKSPACE)}});
    const std::vector<std::string> expected = {"key down 6", "key up 6", "key up 6"};
    EXPECT_EQ(log_, expected);
}

TEST_F(SdlHostTest, MinimisingGoesToTheBackgroundAndNoFramesRunThere) {
    play({{mouseButton(SDL_MOUSEBUTTONDOWN, 30, 20), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
           windowEvent(SDL_WINDOWEVENT_HIDDEN), mouseButton(SDL_MOUSEBUTTONDOWN, 30, 20),
           windowEvent(SDL_WINDOWEVENT_RESTORED)},
          {windowEvent(SDL_WINDOWEVENT_SHOWN)}});
    const std::vector<std::string> expected = {"began 10 10", "cancelled 10 10", "background", "foreground"};
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(frames_, 2); // one frame per batch: none while in the background
    EXPECT_FALSE(host_->isInBackground());
}

TEST_F(SdlHostTest, ByDefaultTheDirectorTicksAndHearsTheInputUntilItEnds) {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    std::vector<std::string> heard;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        heard.push_back(describe(TouchPhase::Began, t->getLocationInView()));
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        heard.push_back(describe(TouchPhase::Ended, t->getLocationInView()));
    };
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) {
        if (k == engine::KeyCode::Back) engine::Director::getInstance()->end();
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.get());
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());

    SDL_Event events[] = {mouseButton(SDL_MOUSEBUTTONDOWN, 150, 50), mouseButton(SDL_MOUSEBUTTONUP, 60, 40),
                          key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE)};
    for (SDL_Event& e : events)
        SDL_PushEvent(&e);
    host_->run(SdlHost::Callbacks{});
    const std::vector<std::string> expected = {"began 50 25", "ended 20 20"};
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded()); // the back key ended it: no frame ran
    EXPECT_EQ(host_->framesRun(), 0u);
    scene.reset();
}

} // namespace
