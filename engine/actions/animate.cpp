#include "engine/actions/animate.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(std::vector<std::string> pictures, float timePerFrame, bool restoreOriginal) {
    return RefPtr<Animate>(new Animate(std::move(pictures), timePerFrame, restoreOriginal));
}

Animate::Animate(std::vector<std::string> pictures, float timePerFrame, bool restoreOriginal)
    : ActionInterval(std::max(timePerFrame, 0.0f) * static_cast<float>(pictures.size())),
      pictures_(std::move(pictures)), restore_(restoreOriginal) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) {
        if (warned_) return; // a loop restarting it says so once
        warned_ = true;
        log("Animate: the target is a %s, not a sprite; nothing to animate",
            target ? target->engineTypeName() : "null");
        return;
    }
    originalName_ = sprite_->getPictureName();
    originalTexture_ = RefPtr<Texture>(sprite_->getTexture());
    originalRect_ = sprite_->getTextureRect();
    originalRotated_ = sprite_->isTextureRectRotated();
}

void Animate::stop() {
    if (restore_ && sprite_ && target_ && (originalTexture_ || !originalName_.empty())) {
        // The picture it had, by the texture itself: a texture made in memory (a canvas, an
        // embedded picture) has no file to be found again by name. Only a placeholder goes by
        // the name, so the sprite keeps the name of the picture that was missing.
        if (!originalTexture_ || (originalTexture_->isPlaceholder() && !originalName_.empty())) {
            sprite_->setTexture(originalName_);
        } else {
            sprite_->setTexture(originalTexture_.get());
        }
        sprite_->setTextureRect(originalRect_, originalRotated_);
    }
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!target_ || !sprite_ || pictures_.empty()) return;
    const int n = static_cast<int>(pictures_.size());
    const int frame = t >= 1.0f ? n - 1 : std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
    if (frame == shown_) return;
    shown_ = frame;
    sprite_->setTexture(pictures_[static_cast<size_t>(frame)]);
}

} // namespace engine
