// The face-pack canvas. It lies over the face and its pack (z 3) and under the eyelids, lips and
// the top of the head. Picking up a brush copies the face without its pack into it, so the face
// still looks unpacked; every stroke then erases the canvas under the brush and the pack shows
// wherever the brush has been.
#include "SpaView.h"
#include "engine/scene/canvas.h"
#include "engine/scene/sprite.h"

using namespace engine;
using namespace spa;

void SpaView::reSetDraw() {
    canvas->clear(0, 0, 0, 0);
    canvas->begin();
    // Each as it is now: what has been treated away stays away in the copy.
    for (int i = 0; i <= 5; ++i)
        canvas->drawNode(faceLayers[static_cast<size_t>(i)].get());
    canvas->drawNode(dustSprite);
    canvas->drawNode(blackDotsSprite);
    for (const SpriteList* list : {&darkCircles, &eyebrowHairs, &pimples}) {
        for (const auto& sprite : *list)
            canvas->drawNode(sprite.get());
    }
    // The blackheads on the nose lie under the canvas as well: without them in the copy they
    // would vanish while a brush is held and come back only where it went.
    canvas->drawNode(noseDotsSprite);
    canvas->end();
    canvas->flush();
}

void SpaView::drawTexture(Vec2 current, Vec2 previous, Vec2 offset) {
    const float d = current.distance(previous);
    if (d <= 1.0f) return;
    // One stamp per point, from the current point back towards the previous one, all in one
    // pass of the canvas: the renderer draws them as one batch.
    canvas->begin();
    for (int i = 0; static_cast<float>(i) < d; ++i) {
        brushSprite->setPosition(current + (previous - current) * (static_cast<float>(i) / d) + offset);
        auto stamp = Sprite::createWithTexture(brushSprite->getTexture());
        stamp->setBlendFunc(brushSprite->getBlendFunc());
        stamp->setPosition(brushSprite->getPosition());
        stamp->setScale(brushSprite->getScaleX(), brushSprite->getScaleY());
        canvas->drawNode(stamp.get());
    }
    canvas->end();
    canvas->flush();
}
