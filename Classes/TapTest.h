// TapTest: whether a sprite answers a tap, and what its opacity means.
//
// The game keeps much of its state in its nodes: an opacity of 255 says a button or tool is
// ready, 254 that it was just tapped (or a spa tool has done its work), 150 that an arrow or a
// button is dimmed, 100 that a spa tool is not in the current panel step. A node that runs an
// action (its tap feedback, its growth) is busy and ignores taps; a node at scale 0 has no touch
// area at all. Every screen asks the same question through answersTap().
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/vec2.h"

namespace engine {
class Node;
} // namespace engine

namespace Opacity {
inline constexpr uint8_t kEnabled = 255;
inline constexpr uint8_t kJustTapped = 254;
inline constexpr uint8_t kDimmed = 150;
inline constexpr uint8_t kSpaDimmed = 100;
} // namespace Opacity

/// What a node must be, besides hit, to answer a tap. The defaults ask only that it is hit and
/// idle.
struct TapNeeds {
    /// Its opacity must be Opacity::kEnabled (a dimmed arrow does nothing).
    bool enabled = false;
    /// Its scale must be above this (an icon still growing onto its page is not there yet).
    float scaleAbove = -1.0f;
    /// The actions it runs while idle: a wobbling arrow always runs its wobble.
    size_t idleActions = 0;
    /// Taps count even while it runs more actions than that (a button that answers during its
    /// own feedback).
    bool evenWhileBusy = false;
};

/// True when `touchPoint` (in the node's parent's space) lies in the node's bounding box.
bool isHit(const engine::Node* node, engine::Vec2 touchPoint);
/// True when the node is hit and is what `needs` asks.
bool answersTap(const engine::Node* node, engine::Vec2 touchPoint, TapNeeds needs = {});
