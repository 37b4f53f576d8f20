/*
 * Sets one layer on a scene: bubbles and a turning star painted from per-pixel formulas, a veil
 * over them, sparkles that follow the star and a slider for their speed. Setting up the layer
 * starts the repeating actions, the music and the listeners. From then on, a touch the slider does
 * not hold wipes the veil and sets off a firework, while a per-frame update moves the sparkles.
 */
#include "desktop/demo/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
// Sparkles, the slider and sound.
#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/slider.h"

namespace desktop::demo {

using namespace engine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A soft disc of `radius` pixels in one colour, its edge fading out.
RefPtr<Texture> disc(int radius, Color3B color, const char* name) {
    const int size = radius * 2;
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(radius);
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(radius);
            // Distance in from the rim, measured at the pixel's centre; alpha ramps over the outer
            // 3 pixels. For radius 12, pixel (0, 12) is 11.51 from the middle, so edge is 0.49 and
            // alpha 41.
            const float edge = static_cast<float>(radius) - std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
            p[0] = color.r, p[1] = color.g, p[2] = color.b;
            p[3] = static_cast<uint8_t>(std::clamp(edge / 3.0f, 0.0f, 1.0f) * 255.0f);
        }
    }
    return Texture::createFromStraightRGBA(size, size, px.data(), name);
}

// A five-pointed star.
RefPtr<Texture> star(int radius, Color3B color) {
    const int size = radius * 2;
    std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x - radius), dy = static_cast<float>(radius - y);
            const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // 1 at each of five tips, the first straight up, and 0 midway between two. Squaring it
            // below narrows the arms: at radius 90 the outline is at 90 on a tip and about 38 in a
            // notch.
            const float arm = 0.5f + 0.5f * std::cos(5.0f * (a - kPi / 2));
            if (r < static_cast<float>(radius) * (0.42f + 0.58f * arm * arm)) {
                uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
                p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
            }
        }
    }
    return Texture::createFromStraightRGBA(size, size, px.data(), "<demo star>");
}

// Back and forth by `delta` forever, easing at both ends.
RefPtr<Action> drift(Vec2 delta, float seconds) {
    // The second move undoes the first, so a node is back where it began after twice `seconds`.
    return RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(seconds, delta), 2.0f),
                                                  EaseInOut::create(MoveBy::create(seconds, -delta), 2.0f)));
}

// Local orders decide what the veil covers: bubbles at 1 and the star at 2 lie under its 5, while
// sparkles and fireworks at 6 and the slider at 7 stay clear of it.
class DemoLayer final : public Layer {
public:
    static RefPtr<DemoLayer> create() {
        RefPtr<DemoLayer> l(new DemoLayer());
        if (!l->init()) return {};
        return l;
    }

    bool init() override {
        if (!Layer::init()) return false;
        const Size win = getContentSize();
        addChild(ColorLayer::create({255, 226, 236, 255}));

        const Color3B colours[] = {
            {255, 120, 160}, {120, 200, 255}, {255, 210, 90}, {160, 230, 140}, {200, 150, 255}};
        for (int i = 0; i < 15; ++i) {
            // Three columns by five rows: i = 7 gives 2/4 and 3/6, the middle of the window. Radii
            // repeat every 4 and colours every 5, so no two of the 15 match in both.
            auto pic = disc(30 + 6 * (i % 4), colours[i % 5], "<demo bubble>");
            auto s = Sprite::createWithTexture(pic.get());
            const float fx = static_cast<float>(i % 3 + 1) / 4.0f, fy = static_cast<float>(i / 3 + 1) / 6.0f;
            s->setPosition(win.width * fx, win.height * fy);
            const float k = static_cast<float>(i);
            s->runAction(
                drift({std::cos(k) * (40.0f + 4.0f * k), std::sin(k * 1.7f) * 60.0f}, 1.2f + 0.15f * k));
            addChild(s, 1);
        }
        auto st = Sprite::createWithTexture(star(90, {255, 190, 40}).get());
        st->setPosition(win.width / 2, win.height / 2);
        st->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));
        st->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(0.8f, 1.15f), ScaleTo::create(0.8f, 1.0f), DelayTime::create(0.4f))));
        addChild(st, 2);

        // The veil: a canvas over everything, wiped away where the mouse drags.
        auto canvas = Canvas::create(static_cast<int>(win.width), static_cast<int>(win.height));
        canvas_ = canvas.get();
        canvas_->setPosition(win.width / 2, win.height / 2);
        // Filled once, here; strokes only take away from it, so a wiped place stays open.
        canvas_->clear(0.7f, 0.7f, 0.75f, 0.75f);
        addChild(canvas, 5);
        brush_ = disc(36, {255, 255, 255}, "<demo brush>");

        // A bar that stays on top of everything, whatever the tree says.
        auto bar = ColorLayer::create({90, 40, 80, 220}, win.width, 60);
        bar->setPosition(0, win.height - 60);
        bar->setGlobalZOrder(10000);
        addChild(bar, -10);

        auto touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            // Refusing the touch also keeps its later moves from wiping, as this kind of listener
            // hears moves only for touches it claimed. slider_ is set further down in init, before
            // a touch can arrive.
            if (slider_->isTracking()) return false; // the slider heard it first and keeps it
            wipe(t->getLocation(), t->getLocation());
            firework(t->getLocation());
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { wipe(t->getPreviousLocation(), t->getLocation()); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](KeyCode k, Event*) {
            if (k == KeyCode::Back) Director::getInstance()->end();
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

        // The per-frame update keeps this plain pointer, so the star must stay in the layer as
        // long as the layer lives.
        addSparklesAndSlider(st.get());
        AudioEngine::getInstance()->playBackgroundMusic("Background.mp3", true);
        return true;
    }

    // Ends the shared engine, not just the music this layer started.
    ~DemoLayer() override { AudioEngine::end(); }

private:
    DemoLayer() = default;

    // Sparkles pour from the star and stay where they were born if it moves; and
    // an upright slider on the left sets how fast they fly.
    void addSparklesAndSlider(Node* star) {
        // Each Var is a spread either side of its value: life runs from 0.8 to 1.6 s, and 90 give
        // or take 180 degrees covers every direction. The end alpha of 0 fades sparkles out.
        ParticleSettings s;
        s.totalParticles = 120;
        s.life = 1.2f;
        s.lifeVar = 0.4f;
        s.angle = 90;
        s.angleVar = 180;
        s.speed = 60;
        s.speedVar = 20;
        s.gravity = {0, -60};
        s.posVar = {20, 20};
        s.startSize = 16;
        s.startSizeVar = 6;
        s.endSize = 4;
        s.endSpinVar = 360;
        s.startColor = {0.95f, 0.45f, 0.7f, 1};
        s.startColorVar = {0.05f, 0.3f, 0.3f, 0};
        s.endColor = {1, 0.8f, 0.3f, 0};
        sparkle_ = disc(12, {255, 255, 255}, "<demo sparkle>");
        auto trail = ParticleSystem::createWithSettings(s, sparkle_.get());
        trail_ = trail.get();
        addChild(trail, 6);
        // The trail follows the star: placed where it is each frame.
        getScheduler()->scheduleUpdate([this, star](float) { trail_->setPosition(star->getPosition()); },
                                       this, !isRunning());

        auto slider = Slider::create("Untitled.png", "Sliderbutton copy.png", "Sliderbutton.png");
        slider_ = slider.get();
        slider_->setRotation(90);
        slider_->setMinimumValue(0.2f);
        slider_->setMaximumValue(1.0f);
        slider_->setPosition(66, getContentSize().height / 2);
        // Speed runs from 60 at the minimum to 300 at the maximum; 60 equals s.speed, so slider
        // and trail agree at the start.
        slider_->setValueChangedCallback(
            [this](Slider* sender, Slider::ControlEvent) { trail_->setSpeed(300.0f * sender->getValue()); });
        slider_->setValue(0.2f);
        addChild(slider, 7);
    }

    // A firework from the asset pack where the finger comes down, with a sparkle sound.
    void firework(Vec2 at) {
        auto burst = ParticleSystem::create("firework_01_pink.plist");
        burst->setDuration(0.3f);
        burst->setPosition(at);
        addChild(burst, 6);
        // Picks file 2, 3 or 4: a random 7 leaves 1, giving Sparkle_3.mp3.
        AudioEngine::getInstance()->playEffect("Sparkle_" + std::to_string(2 + random32() % 3) + ".mp3");
    }

    // One erasing stamp per point of travel, all drawn into the canvas in one go.
    void wipe(Vec2 from, Vec2 to) {
        // Stamps run from `to` back towards `from`, which the move before has already stamped: 3
        // points of travel give stamps at 0, 1/3 and 2/3 of the way. The floor of 1 gives a finger
        // that has not moved its one stamp.
        const float d = std::max(1.0f, from.distance(to));
        canvas_->begin();
        for (float i = 0; i < d; i += 1.0f) {
            auto stamp = Sprite::createWithTexture(brush_.get());
            // The stamp adds no colour; it multiplies each canvas channel by one minus its own.
            // White takes that to 0, while a darker brush would leave some veil behind.
            stamp->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_COLOR});
            stamp->setPosition(to.lerp(from, i / d));
            canvas_->drawNode(stamp.get());
        }
        canvas_->end();
        canvas_->flush();
    }

    // A plain pointer, like trail_ and slider_: the child list keeps the node alive, so removing
    // it from the layer would leave this dangling.
    Canvas* canvas_ = nullptr;
    // Made once and shared, since wipe creates a new sprite for each stamp.
    RefPtr<Texture> brush_;
    RefPtr<Texture> sparkle_;
    ParticleSystem* trail_ = nullptr;
    Slider* slider_ = nullptr;
};

} // namespace

RefPtr<Scene> createDemoScene() {
    // The demo makes its own sound on the desktop; a host that has chosen a backend already
    // made the audio engine, and this does not change it.
    AudioEngine::setBackendFactory(createSdlAudioBackend);
    // The layer has to come after the backend is chosen, because its init already asks the audio
    // engine for music.
    auto scene = Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

} // namespace desktop::demo
