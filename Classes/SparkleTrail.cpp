#include "SparkleTrail.h"

#include <vector>

#include "GameGlobals.h"
#include "engine/actions/actions.h"
#include "engine/particles/particle_system.h"

using namespace engine;

namespace {

constexpr const char* kTrailParticles = "ToolCompletion.plist";
constexpr float kTrailScale = 0.3f;
constexpr int kTrailParticleCount = 150;
// The engine's tension 1.0 draws straight segments between the points.
constexpr float kTrailTension = 1.0f;
// The path list has room for this many points.
constexpr size_t kPathCapacity = 1000;

bool isBusy(const Node* marker, TrailBusy busy) {
    const size_t running = marker->getNumberOfRunningActions();
    return busy == TrailBusy::ExactlyOneAction ? running == 1 : running > 0;
}

} // namespace

ParticleSystem* startSparkleTrail(Node* sceneLayer, Node* busyMarker, std::span<const Vec2> path,
                                  SparkleTrailRule rule) {
    if (isBusy(busyMarker, rule.busy)) return nullptr;
    busyMarker->runAction(DelayTime::create(kSparkleTrailGap));

    auto sparkles = ParticleSystem::create(kTrailParticles);
    sparkles->setPosition(screenCentre());
    sceneLayer->addChild(sparkles);
    // White sparkles that keep coming while they fly, until the path's end stops them.
    sparkles->setDuration(-1);
    sparkles->setScale(kTrailScale);
    const Color4F white{1, 1, 1, 1};
    sparkles->setStartColor(white);
    sparkles->setStartColorVar(white);
    sparkles->setEndColor(white);
    sparkles->setEndColorVar(white);
    sparkles->setTotalParticles(kTrailParticleCount);
    sparkles->stopSystem();

    playSound(numbered("Sparkle_%d.mp3", randomBetween(2, 4)));

    std::vector<Vec2> points;
    points.reserve(kPathCapacity);
    points.assign(path.begin(), path.end());
    // The actions belong to the system, so it is alive whenever they call back.
    ParticleSystem* system = sparkles.get();
    sparkles->runAction(
        Sequence::create(CallFunc::create([system] { system->resetSystem(); }),
                         CardinalSplineTo::create(rule.seconds, std::move(points), kTrailTension),
                         CallFunc::create([system] { system->stopSystem(); })));
    return system;
}
