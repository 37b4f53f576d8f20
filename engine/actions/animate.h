// Animate: a frame animation. Shows a list of pictures (by file name) on a sprite one after the
// other, each for the same time; the first shows at once, the last stays when it ends. With
// restore, the sprite gets back the picture it had when the animation is over or stopped.
//
// A picture that is missing shows the texture cache's placeholder (logged once there); a target
// that is not a sprite is logged and left alone.
#pragma once

#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/rect.h"

namespace engine {

class Sprite;
class Texture;

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(std::vector<std::string> pictures, float timePerFrame,
                                  bool restoreOriginal = false);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const std::vector<std::string>& getPictures() const { return pictures_; }

protected:
    Animate(std::vector<std::string> pictures, float timePerFrame, bool restoreOriginal);

    std::vector<std::string> pictures_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1; // index of the picture on the sprite now
    bool warned_ = false;
    // The sprite's own picture, for restoring it.
    std::string originalName_;
    RefPtr<Texture> originalTexture_;
    Rect originalRect_;
    bool originalRotated_ = false;
};

} // namespace engine
