// SpriteFrame: a rectangle of a texture (for pictures packed into shared pages), and the cache
// that finds frames by name.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/rect.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// `rect` is in the texture's pixels, origin at the top left of the picture.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, const Rect& rect, bool rotated = false);
    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }

private:
    SpriteFrame(RefPtr<Texture> t, const Rect& r, bool rot)
        : texture_(std::move(t)), rect_(r), rotated_(rot) {}
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    /// Null when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames() { frames_.clear(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace engine
