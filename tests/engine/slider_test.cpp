#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/events/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/slider.h"
#include "scratch_assets.h"
#include "stage_fixture.h"

namespace {

using engine::Slider;
using engine::Vec2;

// The hue slider as the makeup scene sets it up: a 200 x 20 track standing upright at
// (66, 517), values 0.2 to 1.0, its thumb 30 x 40.
class SliderTest : public engine::testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        assets.write("track.png", salon_test::pngPicture(200, 20));
        assets.write("filled.png", salon_test::pngPicture(200, 20));
        assets.write("thumb.png", salon_test::pngPicture(30, 40));
        auto l = engine::Layer::create();
        layer = l.get();
        scene->addChild(l);
        auto s = Slider::create("track.png", "filled.png", "thumb.png");
        slider = s.get();
        slider->setRotation(90);
        slider->setMinimumValue(0.2f);
        slider->setMaximumValue(1.0f);
        slider->setMinimumAllowedValue(0.2f);
        slider->setMaximumAllowedValue(1.0f);
        slider->setPosition(66, 517);
        slider->setValueChangedCallback([this](Slider* sender, Slider::ControlEvent event) {
            EXPECT_EQ(sender, slider);
            EXPECT_EQ(event, Slider::ControlEvent::ValueChanged);
            reported.push_back(sender->getValue());
        });
        layer->addChild(s, 4);
    }
    void TearDown() override {
        StageTest::TearDown();
        engine::TextureCache::destroyInstance();
    }
    // Touch events at points given in design points, origin bottom left.
    engine::EventDispatcher* input() const { return director->getEventDispatcher(); }
    Vec2 view(Vec2 gl) const { return director->convertToUI(gl); }
    void down(Vec2 p) { input()->dispatchTouchBegan(1, view(p)); }
    void move(Vec2 p) { input()->dispatchTouchMoved(1, view(p)); }
    void up(Vec2 p) { input()->dispatchTouchEnded(1, view(p)); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }

    salon_test::ScratchAssets assets;
    engine::Layer* layer = nullptr;
    Slider* slider = nullptr;
    std::vector<float> reported;
};

TEST_F(SliderTest, StartsClampedToTheMinimum) {
    EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
    EXPECT_EQ(slider->getContentSize(), (engine::Size{200, 20}));
    EXPECT_STREQ(slider->engineTypeName(), "Slider");
}

TEST_F(SliderTest, TouchesAlongTheUprightTrackSetTheValue) {
    // Upright, the track runs from the minimum at the top (y 617) to the maximum at the bottom.
    const struct {
        Vec2 point;
        bool claimed;
        float value;
    } cases[] = {
        {{66, 617}, true, 0.2f},  // the top end
        {{66, 417}, true, 1.0f},  // the bottom end
        {{66, 517}, true, 0.6f},  // the middle
        {{60, 567}, true, 0.4f},  // a quarter down, a little left of the centre line
        {{83, 517}, true, 0.6f},  // beside the track, but on the thumb (40 wide when upright)
        {{90, 517}, false, 0.6f}, // beside the thumb: missed
        {{66, 630}, false, 0.6f}, // above the top end: missed
    };
    float last = 0.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        reported.clear();
        down(c.point);
        EXPECT_EQ(slider->isTracking(), c.claimed);
        up(c.point);
        EXPECT_FALSE(slider->isTracking());
        EXPECT_NEAR(slider->getValue(), c.claimed ? c.value : last, 1e-5);
        EXPECT_EQ(reported.size(), c.claimed ? 1u : 0u);
        last = slider->getValue();
    }
    // The thumb sits at the value, the filled part reaches it.
    const Vec2 thumb = slider->getThumbSprite()->convertToWorldSpace(
        {slider->getThumbSprite()->getContentSize().width / 2,
         slider->getThumbSprite()->getContentSize().height / 2});
    EXPECT_NEAR(thumb.x, 66, 1e-3);
    EXPECT_NEAR(thumb.y, 517, 1e-3);
    EXPECT_NEAR(slider->getProgressSprite()->getContentSize().width, 100, 1e-3);
}

TEST_F(SliderTest, ASqueezedLayerIsUndone) {
    // Squeezed to half its height about its centre (y 512): the track now spans 464.5 to 564.5.
    layer->setScaleY(0.5f);
    tap({66, 564.5f});
    EXPECT_NEAR(slider->getValue(), 0.2f, 1e-5);
    tap({66, 489.5f});
    EXPECT_NEAR(slider->getValue(), 0.8f, 1e-5);
    reported.clear();
    tap({66, 580}); // was on the track before the squeeze
    EXPECT_TRUE(reported.empty());
}

TEST_F(SliderTest, MovesFollowUntilTheEnd) {
    down({66, 517});
    move({20, 467}); // off to the side: only the distance along the track counts
    EXPECT_NEAR(slider->getValue(), 0.8f, 1e-5);
    move({66, 900}); // past the top end
    EXPECT_NEAR(slider->getValue(), 0.2f, 1e-5);
    up({66, 900});
    EXPECT_EQ(reported.size(), 3u);
    // A touch that began elsewhere does not move the slider.
    down({400, 100});
    move({66, 517});
    up({66, 517});
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_NEAR(slider->getValue(), 0.2f, 1e-5);
}

TEST_F(SliderTest, ValuesAreClampedToTheAllowedRange) {
    const struct {
        float set, expected;
    } values[] = {{0.5f, 0.5f}, {5.0f, 1.0f}, {-1.0f, 0.2f}, {1.0f, 1.0f}};
    for (const auto& v : values) {
        slider->setValue(v.set);
        EXPECT_FLOAT_EQ(slider->getValue(), v.expected) << v.set;
    }
    slider->setMinimumAllowedValue(0.4f);
    slider->setMaximumAllowedValue(0.8f);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.8f) << "narrowing the allowed range clamps the value";
    tap({66, 617});
    EXPECT_FLOAT_EQ(slider->getValue(), 0.4f) << "the top end gives the smallest allowed value";
    slider->setMinimumAllowedValue(-3.0f);
    EXPECT_FLOAT_EQ(slider->getMinimumAllowedValue(), 0.2f) << "the allowed range stays inside the range";
    slider->setMaximumValue(0.1f);
    EXPECT_LT(slider->getMinimumValue(), slider->getMaximumValue());
    EXPECT_LE(slider->getValue(), 0.1f);
}

TEST_F(SliderTest, SettingTheValueCallsBackEveryTime) {
    slider->setValue(0.2f);
    slider->setValue(0.2f); // the value it already has
    slider->setValue(0.7f);
    EXPECT_EQ(reported, (std::vector<float>{0.2f, 0.2f, 0.7f}));
    reported.clear();
    slider->setMaximumAllowedValue(0.9f); // the value stays: no call
    EXPECT_TRUE(reported.empty());
    slider->setMaximumAllowedValue(0.5f); // the value moves: a call
    EXPECT_EQ(reported, (std::vector<float>{0.5f}));
}

TEST_F(SliderTest, AHiddenOrDisabledSliderLetsTouchesThrough) {
    // A listener on the layer under the slider hears what the slider does not take.
    int layerBegan = 0, layerEnded = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++layerBegan > 0; };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++layerEnded; };
    input()->addEventListenerWithSceneGraphPriority(listener, layer);

    const struct {
        const char* name;
        std::function<void(bool)> hide;
    } ways[] = {
        {"hidden", [&](bool on) { slider->setVisible(!on); }},
        {"parent hidden", [&](bool on) { layer->setVisible(!on); }},
        {"disabled", [&](bool on) { slider->setEnabled(!on); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        layerBegan = layerEnded = 0;
        reported.clear();
        w.hide(true);
        down({66, 517});
        EXPECT_FALSE(slider->isTracking());
        up({66, 517});
        EXPECT_TRUE(reported.empty());
        EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
        EXPECT_EQ(layerBegan, 1);
        EXPECT_EQ(layerEnded, 1);
        w.hide(false);
        tap({66, 517});
        EXPECT_EQ(reported.size(), 1u) << "shown and enabled again, it answers";
        slider->setValue(0.2f);
    }
}

TEST_F(SliderTest, ASliderScaledToNothingTakesNoTouches) {
    // The game hides a control by scaling it to 0; it must not catch touches anywhere then.
    const struct {
        const char* name;
        std::function<void(float)> scale;
    } ways[] = {
        {"slider at scale 0", [&](float s) { slider->setScale(s); }},
        {"slider squashed flat", [&](float s) { slider->setScaleY(s); }},
        {"its layer at scale 0", [&](float s) { layer->setScale(s); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        w.scale(0.0f);
        reported.clear();
        for (const Vec2 p : {Vec2{66, 517}, Vec2{400, 300}, Vec2{0, 0}}) {
            down(p);
            EXPECT_FALSE(slider->isTracking()) << p.x << ", " << p.y;
            move({66, 600});
            up(p);
        }
        EXPECT_TRUE(reported.empty());
        EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
        w.scale(1.0f);
    }
}

TEST_F(SliderTest, ListensAgainAfterLeavingAndComingBack) {
    engine::RefPtr<Slider> keep(slider);
    slider->removeFromParent(); // cleanup takes its listener away
    tap({66, 517});
    EXPECT_TRUE(reported.empty());
    layer->addChild(keep, 4);
    tap({66, 517});
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-5);
}

} // namespace
