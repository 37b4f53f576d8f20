// A clean stage for engine tests: a fresh director with a 768 x 1024 portrait design area shown
// 1:1, a running scene, and a fixed 1/60 s frame.
#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

// A node that tells when it is destroyed, and when it is drawn.
class Probe : public Node {
public:
    static RefPtr<Probe> create(bool* destroyed = nullptr) { return RefPtr<Probe>(new Probe(destroyed)); }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    void draw(RenderQueue&, const AffineTransform&) override {
        if (onDraw) onDraw();
    }
    std::function<void()> onDraw;

private:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

// An action that never ends and calls back on every step.
class StepProbe : public Action {
public:
    static RefPtr<StepProbe> create(std::function<void()> onStep) {
        return RefPtr<StepProbe>(new StepProbe(std::move(onStep)));
    }
    bool isDone() const override { return false; }
    void step(float) override { onStep_(); }
    void update(float) override {}

private:
    explicit StepProbe(std::function<void()> onStep) : onStep_(std::move(onStep)) {}
    std::function<void()> onStep_;
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        director = Director::getInstance();
        auto view = GLView::createWithFrameSize("test", {768, 1024});
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
        director->setOpenGLView(view);
        auto s = Scene::create();
        scene = s.get();
        director->runWithScene(s);
    }

    void TearDown() override {
        scene = nullptr;
        Director::destroyInstance();
        setLogToStderr(true);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->tick(kFrame);
    }

    Director* director = nullptr;
    Scene* scene = nullptr; // owned by the director
};

} // namespace engine::testing
