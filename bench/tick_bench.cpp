// One frame's update (timers, actions, the transition; no drawing) with many nodes on the stage,
// each running a repeat-forever sequence of a move and a scale. items_per_second is nodes a
// second: it should not fall as the scene grows.
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

void Tick(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    auto scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        auto node = Node::create();
        node->setPosition(static_cast<float>(i % 768), static_cast<float>(i % 1024));
        scene->addChild(node);
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, {10.0f, 0.0f}),
                             ScaleTo::create(0.5f, 1.0f + static_cast<float>(i % 3) * 0.25f))));
    }
    director->updateFrame(kFrame);
    for (auto _ : state)
        director->updateFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
    scene.reset();
    Director::destroyInstance();
}

BENCHMARK(Tick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
