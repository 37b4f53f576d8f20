// The sparkle trail: after an item is put on the girl, a cloud of sparkles flies along the part
// of her that changed (the lips, the hair, the dress), with a sparkle sound. The scenes keep the
// paths in tables; the trail itself is the same everywhere.
//
// The scene's background is the busy marker: a trail gives it a 0.9 s delay action, so at most
// one trail starts every 0.9 s. Each trail leaves its particle system in the scene, stopped,
// once its particles have died out.
#pragma once

#include <span>

#include "engine/base/vec2.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

/// When the busy marker keeps a new trail from starting.
enum class TrailBusy {
    ExactlyOneAction, // makeup: the marker runs exactly one action (an earlier trail's delay)
    AnyAction,        // dress-up: the marker runs any action (a trail's delay, the back key's)
};

struct SparkleTrailRule {
    /// How long the sparkles take along the whole path, in seconds.
    float seconds;
    TrailBusy busy;
};

/// The gap a trail leaves before the next one may start, in seconds.
inline constexpr float kSparkleTrailGap = 0.9f;

/// Starts a trail through `path` (points in `sceneLayer`'s space) unless `busyMarker` is busy by
/// `rule`; the new particle system, or null when none started.
engine::ParticleSystem* startSparkleTrail(engine::Node* sceneLayer, engine::Node* busyMarker,
                                          std::span<const engine::Vec2> path, SparkleTrailRule rule);
