// What particle systems cost per frame: live ones updated and batched, and the finished ones the
// game leaves in its scenes.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"

namespace {

using engine::Director;
using engine::ParticleSettings;
using engine::ParticleSystem;

constexpr float kFrame = 1.0f / 60.0f;

// A sparkle fountain that keeps `count` particles alive.
ParticleSettings fountain(int count) {
    ParticleSettings s;
    s.totalParticles = count;
    s.life = 1.0f;
    s.lifeVar = 0.0f;
    s.duration = ParticleSettings::kDurationInfinity;
    s.speed = 80;
    s.speedVar = 30;
    s.angle = 90;
    s.angleVar = 40;
    s.gravity = {0, -120};
    s.radialAccel = 10;
    s.tangentialAccel = 5;
    s.startSize = 12;
    s.startSizeVar = 4;
    s.endSize = 2;
    s.startSpinVar = 90;
    s.endSpinVar = 180;
    s.startColor = {1, 0.8f, 0.3f, 1};
    s.startColorVar = {0, 0.2f, 0.2f, 0};
    s.endColor = {1, 1, 1, 0};
    return s;
}

// A stage with `systems` fountains of `particles` each; `stopped` ones are stopped before they
// emit anything, the others run until their pools are full.
engine::Scene* buildStage(int systems, int particles, bool stopped) {
    engine::setLogToStderr(false);
    engine::randomSource().seed(7);
    Director* director = Director::getInstance();
    auto view = engine::GLView::createWithFrameSize("bench", {768, 1024});
    view->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    auto scene = engine::Scene::create();
    for (int i = 0; i < systems; ++i) {
        auto system = ParticleSystem::createWithSettings(fountain(particles), nullptr);
        system->setPosition(static_cast<float>(30 + (i * 37) % 700), static_cast<float>(40 + (i * 53) % 900));
        if (stopped) system->stopSystem();
        scene->addChild(system);
    }
    engine::Scene* raw = scene.get();
    director->runWithScene(scene);
    for (int i = 0; i < 90; ++i)
        director->tick(kFrame); // a second and a half: pools full
    return raw;
}

void runFrames(benchmark::State& state, int systems, int particles, bool stopped) {
    buildStage(systems, particles, stopped);
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->tick(kFrame);
    const auto& queue = director->getRenderQueue();
    state.counters["quads"] = static_cast<double>(queue.quads().size());
    state.counters["commands"] = static_cast<double>(queue.commands().size());
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(stopped ? systems : queue.quads().size()));
    Director::destroyInstance();
}

// 20 systems of 150 living particles: one frame of updates and batching (items = particles).
void ParticlesUpdate(benchmark::State& state) {
    runFrames(state, 20, 150, false);
}
// One live system of 150 particles, the yardstick for the idle case.
void ParticlesOneLive(benchmark::State& state) {
    runFrames(state, 1, 150, false);
}
// 500 stopped systems with no particles left: what the game pays for the systems it never
// removes (items = systems).
void ParticlesIdle(benchmark::State& state) {
    runFrames(state, 500, 150, true);
}

BENCHMARK(ParticlesUpdate)->Name("Particles/update");
BENCHMARK(ParticlesOneLive)->Name("Particles/one_live");
BENCHMARK(ParticlesIdle)->Name("Particles/idle");

} // namespace
