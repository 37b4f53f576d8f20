/*
 * Checks the bounding box first, then opacity, scale and running actions.
 */
#include "TapTest.h"

#include "engine/scene/node.h"

bool isHit(const engine::Node* node, engine::Vec2 touchPoint) {
    return node && node->getBoundingBox().containsPoint(touchPoint);
}

bool answersTap(const engine::Node* node, engine::Vec2 touchPoint, TapNeeds needs) {
    // A null node stops here, before the dereferences below.
    if (!isHit(node, touchPoint)) return false;
    if (needs.enabled && node->getOpacity() != Opacity::kEnabled) return false;
    // Strictly above: with the default of -1, a node mirrored to scaleX -1 is refused.
    if (node->getScaleX() <= needs.scaleAbove) return false;
    return needs.evenWhileBusy || node->getNumberOfRunningActions() <= needs.idleActions;
}
