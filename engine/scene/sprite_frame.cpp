/*
 * Makes sprite frames and keeps them by name in one shared map, which appears at the first
 * getInstance and starts empty again after destroyInstance.
 */
#include "engine/scene/sprite_frame.h"

namespace engine {

namespace {
SpriteFrameCache* g_frames = nullptr;
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, const Rect& rect, bool rotated) {
    if (!texture) return {};
    return RefPtr<SpriteFrame>(new SpriteFrame(std::move(texture), rect, rotated));
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_frames) g_frames = new SpriteFrameCache();
    return g_frames;
}

void SpriteFrameCache::destroyInstance() {
    delete g_frames;
    g_frames = nullptr;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    // A name already taken gets the new frame; a null frame is ignored, so the map never holds
    // null.
    if (frame) frames_[name] = std::move(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The map keeps the reference; a caller that needs the frame beyond removeSpriteFrames must
    // hold its own.
    return it == frames_.end() ? nullptr : it->second.get();
}

} // namespace engine
