// Fades: FadeTo, FadeIn and FadeOut change a node's opacity over time.
//
// The opacity steps towards the end value and reaches it only on the last frame: a sprite at
// 254 that fades in stays at 254 until the fade is over (the game uses that as a short mark).
#pragma once

#include <cstdint>

#include "engine/actions/action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    uint8_t from_ = 255;
    uint8_t to_;
};

/// Fades to fully opaque (255).
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades to fully transparent (0).
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

} // namespace engine
