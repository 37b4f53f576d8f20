// Touch: one finger on the screen, from its began to its end.
//
// The host reports locations in view coordinates: design points with the origin at the top left
// of the design area (the host has already undone the window's exact-fit stretch). The game
// works in GL coordinates, origin at the bottom left; getLocation converts through the director.
#pragma once

#include "engine/base/ref.h"
#include "engine/base/vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 viewLocation)
        : id_(id), start_(viewLocation), previous_(viewLocation), current_(viewLocation) {}

    /// The host's finger id; a new began may reuse it once the earlier touch has ended.
    int getId() const { return id_; }

    /// View coordinates (design points, origin top left).
    Vec2 getLocationInView() const { return current_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }

    /// GL coordinates (design points, origin bottom left), via Director::convertToGL.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    /// The movement since the previous report, in GL coordinates.
    Vec2 getDelta() const;

    /// The finger moved (or lifted) to a new place: the current location becomes the previous one.
    void moveTo(Vec2 viewLocation) {
        previous_ = current_;
        current_ = viewLocation;
    }

private:
    int id_;
    Vec2 start_, previous_, current_;
};

} // namespace engine
