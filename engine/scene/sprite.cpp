/*
 * Turns a rectangle of a texture into one quad per draw. The factories go through makeSprite to an
 * init function, and those given a file, texture or frame end in the initWithTexture that takes a
 * rotation flag. It stores the texture and passes the rectangle to setTextureRect, which keeps the
 * rectangle, its rotation and the content size in step. The setters swap the same state later.
 * draw reads it, finds where the picture's pixels really lie, and queues the corners with a
 * premultiplied colour.
 */
#include "engine/scene/sprite.h"

#include "engine/actions/action_manager.h"
#include "engine/base/log.h"
#include "engine/render/render_queue.h"
#include "engine/scene/texture_cache.h"

namespace engine {

namespace {
// Sprite's constructor is protected, so this free function derives a local type whose implicit
// constructor is public. When init fails, `s` holds the only reference and the unfinished sprite
// goes with it; callers get null.
template <class Init> RefPtr<Sprite> makeSprite(Init&& init) {
    struct Access : Sprite {};
    RefPtr<Sprite> s(new Access());
    if (!init(*s)) return {};
    return s;
}
} // namespace

RefPtr<Sprite> Sprite::create() {
    return makeSprite([](Sprite& s) { return s.init(); });
}
RefPtr<Sprite> Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file); });
}
RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite& s) { return s.initWithFile(file, rect); });
}
RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture); });
}
RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}
RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}
RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named [%s]", name.c_str());
        return {};
    }
    return createWithSpriteFrame(frame);
}

Sprite::~Sprite() {
    actionManager_->removeAllActionsFromTarget(this);
}

bool Sprite::init() {
    // An empty sprite: no picture, no size. Draws nothing until it is given one.
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* tex = TextureCache::getInstance()->addImage(file);
    // Set before initWithTexture, which fills in a name only when there is none. The sprite so
    // keeps the file name it was asked for even when it shows the placeholder.
    pictureName_ = file;
    return initWithTexture(tex, Rect{Vec2{}, tex ? tex->contentSize() : Size{}});
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* tex = TextureCache::getInstance()->addImage(file);
    pictureName_ = file;
    // A rectangle meant for the real picture may lie outside the placeholder: one starting at
    // (100, 100) misses a 16 x 16 picture altogether. The placeholder is therefore shown whole,
    // and `rect` is dropped.
    return initWithTexture(tex, tex && tex->isPlaceholder() ? Rect{Vec2{}, tex->contentSize()} : rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect{Vec2{}, texture->contentSize()});
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    if (!Node::init()) return false;
    texture_ = RefPtr<Texture>(texture);
    // Only for sprites not made from a file name. The placeholder's own name is no file, so it
    // counts as no name.
    if (pictureName_.empty()) pictureName_ = texture->isPlaceholder() ? std::string() : texture->name();
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    bool ok = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    return ok;
}

void Sprite::setTexture(const std::string& file) {
    Texture* tex = TextureCache::getInstance()->addImage(file);
    pictureName_ = file;
    texture_ = RefPtr<Texture>(tex);
    // addImage falls back on the placeholder for a bad name, so `tex` can be used without a null
    // check.
    setTextureRect(Rect{Vec2{}, tex->contentSize()});
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) return;
    texture_ = RefPtr<Texture>(texture);
    pictureName_ = texture->isPlaceholder() ? std::string() : texture->name();
    setTextureRect(Rect{Vec2{}, texture->contentSize()});
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
    rect_ = rect;
    rectRotated_ = rotated;
    // The size is that of the upright picture, also for a rotated rectangle; draw alone swaps the
    // sides to find the packed area.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the present picture and rectangle as they are.
    if (!frame) return;
    texture_ = RefPtr<Texture>(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated());
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (!texture_ || contentSize_.empty() || displayedOpacity_ == 0) return;
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    if (tw <= 0 || th <= 0) return;
    // Drawn before the director had the pictures decoded (into a canvas, say): now, then.
    if (texture_->isPending()) TextureCache::getInstance()->preload();

    // Texture coordinates of the rectangle: v grows downwards, from the picture's top row. The
    // picture may lie in a rectangle of a shared page: its pixels are mapped there.
    Texture* drawn = texture_->drawTexture();
    const Rect where = texture_->pageRect();
    const float pw = static_cast<float>(drawn->width()), ph = static_cast<float>(drawn->height());
    // Scales from the picture's nominal size to the area that holds its pixels. A 100 x 50 picture
    // packed at its own size gives 1 and 1. A 64 x 64 picture that failed to decode is placed on
    // the 16 x 16 placeholder, giving 0.25, so its full rectangle still covers exactly the
    // placeholder.
    const float sx = where.size.width / tw, sy = where.size.height / th;
    // The sides as they lie in the texture: a sprite 30 wide and 10 high that was packed rotated
    // takes up 10 x 30 there.
    const float rw = rectRotated_ ? rect_.size.height : rect_.size.width;
    const float rh = rectRotated_ ? rect_.size.width : rect_.size.height;
    float left = (where.origin.x + rect_.origin.x * sx) / pw,
          right = (where.origin.x + (rect_.origin.x + rw) * sx) / pw;
    float top = (where.origin.y + rect_.origin.y * sy) / ph,
          bottom = (where.origin.y + (rect_.origin.y + rh) * sy) / ph;

    // uv of the corners bottom-left, bottom-right, top-left, top-right.
    float u[4], v[4];
    if (!rectRotated_) {
        u[0] = left;
        v[0] = bottom;
        u[1] = right;
        v[1] = bottom;
        u[2] = left;
        v[2] = top;
        u[3] = right;
        v[3] = top;
    } else {
        // Packed turned 90 degrees clockwise: the picture's left edge is the rectangle's top.
        u[0] = left;
        // Going right along the sprite's bottom edge means going down in the texture: u stays at
        // left while v runs from top to bottom. Going up the sprite moves u from left to right.
        v[0] = top;
        u[1] = left;
        v[1] = bottom;
        u[2] = right;
        v[2] = top;
        u[3] = right;
        v[3] = bottom;
    }
    // Mirroring swaps whole u, v pairs between corners after the rotation is resolved, so it works
    // alike for upright and rotated rectangles. With both flags set the picture is turned by half
    // a circle.
    if (flippedX_) {
        std::swap(u[0], u[1]);
        std::swap(v[0], v[1]);
        std::swap(u[2], u[3]);
        std::swap(v[2], v[3]);
    }
    if (flippedY_) {
        std::swap(u[0], u[2]);
        std::swap(v[0], v[2]);
        std::swap(u[1], u[3]);
        std::swap(v[1], v[3]);
    }

    const uint8_t a = displayedOpacity_;
    // Premultiplied to match the default blend function. The product is worked out as int, so it
    // cannot overflow a byte, and the division rounds down: red 200 at opacity 128 gives 25600 /
    // 255 = 100.
    const Color4B color{static_cast<uint8_t>(displayedColor_.r * a / 255),
                        static_cast<uint8_t>(displayedColor_.g * a / 255),
                        static_cast<uint8_t>(displayedColor_.b * a / 255), a};
    const float w = contentSize_.width, h = contentSize_.height;
    // Same corner order as u and v above; the two must change together. Here y grows upwards,
    // whereas v grows downwards.
    const Vec2 local[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Quad* q = queue.addQuads(globalZOrder_, drawn, programState_.get(), blend_, 1);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(local[i]);
        q->corners[i] = {p.x, p.y, u[i], v[i], color};
    }
}

} // namespace engine
