/*
 * Converts the stored view coordinates to GL coordinates on each call, through the director.
 */
#include "engine/events/touch.h"

#include "engine/scene/director.h"

namespace engine {

Vec2 Touch::getLocation() const {
    return Director::getInstance()->convertToGL(current_);
}

Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(previous_);
}

Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(start_);
}

Vec2 Touch::getDelta() const {
    // Both points are converted before subtracting, so the delta follows the GL axes.
    const Vec2 now = getLocation(), before = getPreviousLocation();
    return {now.x - before.x, now.y - before.y};
}

} // namespace engine
