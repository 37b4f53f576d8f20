// Slider: a horizontal control made of three pictures, a track, its filled part and a thumb.
//
// The value runs from the minimum at the track's left end to the maximum at its right end,
// and is kept inside the allowed range (by default the whole range). The thumb's centre sits
// at the value, the filled part reaches from the left end to the thumb. Turn the slider with
// setRotation: at 90 degrees (clockwise) it stands upright, the minimum at the top.
//
// Touches: a touch that begins on the control (its track, or the thumb where it sticks out)
// claims it and sets the value from where it is; its moves follow until it ends. Touch points
// are taken into the slider's own space, so rotation and any squeeze of the layers above it
// are undone. A hidden (itself or an ancestor) or disabled slider claims nothing and leaves
// the touch to the other listeners. Every change of value - by touch or by the program, even to
// the value it already has - calls the value-changed callback.
#pragma once

#include <functional>
#include <string>

#include "engine/events/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace engine {

class Slider : public Node {
public:
    /// What the control reports to its callback.
    enum class ControlEvent { ValueChanged };
    using Callback = std::function<void(Slider* sender, ControlEvent event)>;

    /// A slider from three picture files (a missing one shows the placeholder picture); the
    /// range is 0..1 and the value 0.
    static RefPtr<Slider> create(const std::string& trackFile, const std::string& progressFile,
                                 const std::string& thumbFile);

    /// The range. Setting one end also resets that end of the allowed range to it; a maximum
    /// not above the minimum is moved to minimum + 1. The value is clamped again, which calls
    /// the callback only when that changes it.
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    /// The part of the range the value may take (kept inside the range).
    void setMinimumAllowedValue(float v);
    void setMaximumAllowedValue(float v);
    float getMinimumAllowedValue() const { return minimumAllowed_; }
    float getMaximumAllowedValue() const { return maximumAllowed_; }

    /// Clamps `v` to the allowed range, moves the thumb and calls the callback.
    void setValue(float v);
    float getValue() const { return value_; }

    void setValueChangedCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Whether a touch is moving the thumb right now.
    bool isTracking() const { return tracking_; }

    /// The value a point of the slider's own space stands for (only its x counts), clamped.
    float valueForLocation(Vec2 nodePoint) const;
    /// Whether a touch lies on the track or on the thumb.
    bool isTouchInside(const Touch& touch) const;

    Sprite* getTrackSprite() const { return track_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getThumbSprite() const { return thumb_; }

    void onEnter() override;
    const char* engineTypeName() const override { return "Slider"; }

protected:
    Slider() { anchorPoint_ = {0.5f, 0.5f}; }
    bool initWithFiles(const std::string& trackFile, const std::string& progressFile,
                       const std::string& thumbFile);

private:
    void clampValue();
    void layout();
    /// Enabled, on the stage and shown (with all its ancestors).
    bool canBeTouched() const;
    void listen();

    Sprite* track_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    // Kept here too, so it can be registered again after a cleanup took it off the dispatcher.
    RefPtr<EventListenerTouchOneByOne> listener_;
    Callback callback_;
    float minimum_ = 0.0f, maximum_ = 1.0f;
    float minimumAllowed_ = 0.0f, maximumAllowed_ = 1.0f;
    float value_ = 0.0f;
    bool enabled_ = true;
    bool tracking_ = false;
};

} // namespace engine
