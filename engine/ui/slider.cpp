/*
 * Builds a slider from three child sprites and turns touches into values and values into sprite
 * positions. A touch point is converted to the slider's own space, mapped by valueForLocation()
 * and handed to setValue(), the same entry the program uses. The range setters go through
 * clampValue() instead, which reports only a real change. Both paths store the value, then run
 * layout(), then call the callback, so the callback finds the sprites already in place.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/events/event_dispatcher.h"

namespace engine {

RefPtr<Slider> Slider::create(const std::string& trackFile, const std::string& progressFile,
                              const std::string& thumbFile) {
    struct Access : Slider {};
    RefPtr<Slider> slider(new Access());
    if (!slider->initWithFiles(trackFile, progressFile, thumbFile)) return {};
    return slider;
}

bool Slider::initWithFiles(const std::string& trackFile, const std::string& progressFile,
                           const std::string& thumbFile) {
    if (!Node::init()) return false;
    RefPtr<Sprite> track = Sprite::create(trackFile);
    RefPtr<Sprite> progress = Sprite::create(progressFile);
    RefPtr<Sprite> thumb = Sprite::create(thumbFile);
    if (!track || !progress || !thumb) return false;
    // These raw pointers rely on the addChild calls below to keep the sprites alive once the local
    // references go.
    track_ = track.get();
    progress_ = progress.get();
    thumb_ = thumb.get();
    setContentSize(track_->getContentSize());
    addChild(track, 0);
    addChild(progress, 1);
    addChild(thumb, 2);
    // Anchored at its left edge, the filled part shrinks from the right when layout() narrows its
    // texture rectangle.
    progress_->setAnchorPoint({0.0f, 0.5f});
    layout();

    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!canBeTouched() || !isTouchInside(*touch)) return false;
        tracking_ = true;
        setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        // tracking_ is tested again because setEnabled(false) can end a drag while the finger is
        // still down.
        if (tracking_ && canBeTouched()) setValue(valueForLocation(convertToNodeSpace(touch->getLocation())));
    };
    listener_->onTouchEnded = [this](Touch*, Event*) { tracking_ = false; };
    listener_->onTouchCancelled = [this](Touch*, Event*) { tracking_ = false; };
    listen();
    return true;
}

void Slider::listen() {
    if (!listener_->isRegistered()) eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Slider::onEnter() {
    listen(); // a cleanup took the listener off the dispatcher
    Node::onEnter();
}

// --- Range and value -----------------------------------------------------------------------

void Slider::setMinimumValue(float v) {
    minimum_ = v;
    if (maximum_ <= minimum_) maximum_ = minimum_ + 1.0f;
    minimumAllowed_ = minimum_;
    maximumAllowed_ = std::min(maximumAllowed_, maximum_);
    clampValue();
}

void Slider::setMaximumValue(float v) {
    maximum_ = v;
    if (maximum_ <= minimum_) minimum_ = maximum_ - 1.0f;
    // The allowed maximum follows the new end even when it was tighter: with 0..1 and 0.2..0.8
    // allowed, a maximum of 2 allows 0.2..2.
    maximumAllowed_ = maximum_;
    minimumAllowed_ = std::max(minimumAllowed_, minimum_);
    clampValue();
}

void Slider::setMinimumAllowedValue(float v) {
    // Set the range first, since a later setMinimumValue() overwrites this limit.
    minimumAllowed_ = std::clamp(v, minimum_, maximum_);
    clampValue();
}

void Slider::setMaximumAllowedValue(float v) {
    maximumAllowed_ = std::clamp(v, minimum_, maximum_);
    clampValue();
}

void Slider::clampValue() {
    const float before = value_;
    value_ = std::min(std::max(value_, minimumAllowed_), maximumAllowed_);
    // Needed even when the value stays: at 0.5, widening 0..1 to 0..2 moves the thumb from the
    // middle to a quarter, without a callback.
    layout();
    if (value_ != before && callback_) callback_(this, ControlEvent::ValueChanged);
}

void Slider::setValue(float v) {
    value_ = std::min(std::max(v, minimumAllowed_), maximumAllowed_);
    layout();
    // Runs for an equal value too, so a callback that always calls setValue() on this slider would
    // recurse without end.
    if (callback_) callback_(this, ControlEvent::ValueChanged);
}

void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) tracking_ = false;
}

float Slider::valueForLocation(Vec2 nodePoint) const {
    // A point from a slider squashed to nothing is nowhere: the value stays.
    if (!std::isfinite(nodePoint.x)) return value_;
    const float width = contentSize_.width;
    // With width 200 and range 0..10, x = 50 gives 2.5; x = 250 is cut to fraction 1 and gives 10,
    // or 8 if that is the allowed maximum. Zero width gives the minimum.
    const float fraction = width > 0.0f ? std::clamp(nodePoint.x / width, 0.0f, 1.0f) : 0.0f;
    const float v = minimum_ + fraction * (maximum_ - minimum_);
    return std::min(std::max(v, minimumAllowed_), maximumAllowed_);
}

void Slider::layout() {
    const Size size = contentSize_;
    const float span = maximum_ - minimum_;
    const float fraction = span > 0.0f ? (value_ - minimum_) / span : 0.0f;
    const float thumbX = fraction * size.width;
    track_->setPosition(size.width / 2, size.height / 2);
    thumb_->setPosition(thumbX, size.height / 2);
    // The filled part starts where the track starts and is cut off under the thumb's centre.
    Texture* picture = progress_->getTexture();
    const float fullWidth = picture ? picture->contentSize().width : 0.0f;
    const float fullHeight = picture ? picture->contentSize().height : 0.0f;
    // Centres the full picture on the track. For a 200 wide track and a 180 wide picture, left is
    // 10; with the thumb at 100 the cut is 90, ending at 10 + 90 = 100.
    const float left = (size.width - fullWidth) / 2;
    progress_->setPosition(left, size.height / 2);
    progress_->setTextureRect(Rect{0, 0, std::clamp(thumbX - left, 0.0f, fullWidth), fullHeight});
}

// --- Touches -------------------------------------------------------------------------------

bool Slider::canBeTouched() const {
    if (!enabled_ || !running_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool Slider::isTouchInside(const Touch& touch) const {
    const Vec2 p = convertToNodeSpace(touch.getLocation());
    const Rect control{Vec2{}, contentSize_};
    // The thumb's box is in the slider's space, as p is. One rectangle encloses both, so gaps
    // beside a taller thumb count as hits.
    return control.unionWithRect(thumb_->getBoundingBox()).containsPoint(p);
}

} // namespace engine
