// The scene toolkit: sprites, tap feedback, the one tracked sound, the bottom band and the
// celebrations.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "GameGlobals.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

class ToolkitTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addSound("Blower.mp3");
        stage = Scene::create();
        Director::getInstance()->runWithScene(stage);
    }
    // The fixture lets go of its scene before the harness takes the rest down, so no reference of
    // its own outlives that.
    void TearDown() override {
        stage.reset();
        GameHarness::TearDown();
    }

    // The effect ids the trace gave each file ("sfx ID FILE").
    std::multimap<std::string, uint32_t> effectIds() const {
        // A multimap, because one file may be played several times and each playing has its own
        // id.
        std::multimap<std::string, uint32_t> ids;
        for (const std::string& line : traceOf("sfx")) {
            // Skips the four characters of "sfx ", so "sfx 12 camera.mp3" gives id 12 and file
            // camera.mp3.
            std::istringstream in(line.substr(4));
            uint32_t id = 0;
            std::string file;
            in >> id >> file;
            ids.emplace(file, id);
        }
        return ids;
    }

    RefPtr<Scene> stage;
};

TEST_F(ToolkitTest, OnlyTheTrackedSoundIsEverCut) {
    AudioEngine* audio = AudioEngine::getInstance();
    playSFX("Blower.mp3");
    // Copied now, because Appreciation puts the id of its own sound into SFX.
    uint32_t blower = SFX;
    TapItem();
    TapButton();
    playSound("camera.mp3");
    setParticle(stage.get(), {100, 100}, false);
    setParticle(stage.get(), {100, 100}, true);
    EXPECT_EQ(SFX, blower) << "untracked sounds leave SFX alone";

    Appreciation();
    EXPECT_FALSE(audio->isEffectPlaying(blower)) << "the praise cuts the tracked sound";
    EXPECT_TRUE(audio->isEffectPlaying(SFX));
    uint32_t praise = SFX;
    StopSFX();
    EXPECT_FALSE(audio->isEffectPlaying(praise));

    auto ids = effectIds();
    // One sound for each call: the blower, the two taps, the camera, the two celebrations and the
    // praise. StopSFX adds none.
    EXPECT_EQ(ids.size(), 7u);
    for (const auto& [file, id] : ids) {
        bool tracked = id == blower || id == praise;
        // Both tracked sounds have been stopped by now and the other five must still play, so a
        // stop that silenced everything would fail here.
        EXPECT_EQ(audio->isEffectPlaying(id), !tracked) << file;
    }
}

TEST_F(ToolkitTest, SoundsArePlainOneShots) {
    TapItem();
    playSFX("Blower.mp3");
    Appreciation();
    for (const auto& voice : audio().voices()) {
        // A voice without a file name holds no sound, so its settings say nothing.
        if (voice.file.empty()) continue;
        EXPECT_FALSE(voice.loop) << voice.file;
        EXPECT_FLOAT_EQ(voice.pitch, 1.0f);
        EXPECT_FLOAT_EQ(voice.pan, 0.0f);
        EXPECT_FLOAT_EQ(voice.gain, 1.0f);
    }
}

TEST_F(ToolkitTest, PraiseVoicesRunFromTwoToFourteen) {
    // With 13 files drawn evenly, the chance that 400 calls miss a given one is (12/13)^400, about
    // 1e-14, so the test can demand the full set without fixing the random draws. Comparing whole
    // sets also catches a number outside 2 to 14.
    for (int i = 0; i < 400; ++i)
        Appreciation();
    std::set<std::string> files;
    for (const auto& entry : effectIds())
        files.insert(entry.first);
    std::set<std::string> expected;
    for (int n = 2; n <= 14; ++n)
        expected.insert("Appreciation" + std::to_string(n) + ".mp3");
    EXPECT_EQ(files, expected);
    // The count equals the number of calls, so the first praise traces a stop too, although no
    // praise came before it.
    EXPECT_EQ(traceOf("sfx-stop").size(), 400u) << "each praise stops the one before";
}

TEST_F(ToolkitTest, BottomBandTopEdgeSitsAtTheDesignAreasBottom) {
    struct Case {
        float width, height;
        bool tall;
        float top, midX, bandWidth;
    };
    // The band is twice the window in both directions and centred across it: at 768 wide it spans
    // -384 to 1152, and at 1024 high it reaches from 0 down to -2048. The tall flag only lowers it
    // by 130.
    const Case cases[] = {
        {768, 1024, false, 0, 384, 1536},
        {768, 1024, true, -130, 384, 1536},
        {1024, 768, false, 0, 512, 2048},
        {1024, 768, true, -130, 512, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.tall ? " tall" : ""));
        useWindow(c.width, c.height);
        // A global that AddBlackPartAtBottom reads, so it has to be set before the call.
        isIphone5 = c.tall;
        auto parent = Layer::create();
        AddBlackPartAtBottom(parent.get());
        ASSERT_EQ(parent->getChildrenCount(), 1u);
        auto* band = dynamic_cast<ColorLayer*>(parent->getChildren()[0]);
        ASSERT_NE(band, nullptr);
        Rect box = band->getBoundingBox();
        EXPECT_NEAR(box.maxY(), c.top, 1e-3);
        EXPECT_NEAR(box.midX(), c.midX, 1e-3);
        EXPECT_NEAR(box.size.width, c.bandWidth, 1e-3);
        EXPECT_NEAR(box.size.height, 2 * c.height, 1e-3);
        EXPECT_EQ(band->getGlobalZOrder(), 10000);
        EXPECT_EQ(band->getColor(), Color3B::black());
        EXPECT_EQ(band->getOpacity(), 255);
    }
}

TEST_F(ToolkitTest, StepCelebrationSparklesWherePutAndPhaseCelebrationFromTheTop) {
    struct Case {
        float width, height;
        bool phase;
        Vec2 expected;
        float scaleY;
        const char* soundPrefix;
    };
    // A phase celebration ignores the given point: it sits at half the width and 120 above the top
    // edge (1024 + 120 = 1144, 768 + 120 = 888), flipped upside down by the scale of -1.
    const Case cases[] = {
        {768, 1024, false, {200, 300}, 1, "Sparkle_"},
        {768, 1024, true, {384, 1144}, -1, "ViewDone.mp3"},
        {1024, 768, true, {512, 888}, -1, "ViewDone.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.phase ? " phase" : " step"));
        useWindow(c.width, c.height);
        // Drops the sounds of the case before, so that exactly one effect is left to find.
        clearTrace();
        auto parent = Layer::create();
        setParticle(parent.get(), {200, 300}, c.phase);
        ASSERT_EQ(parent->getChildrenCount(), 1u);
        auto* sparkles = dynamic_cast<ParticleSystem*>(parent->getChildren()[0]);
        ASSERT_NE(sparkles, nullptr);
        EXPECT_EQ(sparkles->getPosition(), c.expected);
        EXPECT_EQ(sparkles->getLocalZOrder(), 1000);
        EXPECT_FLOAT_EQ(sparkles->getScaleY(), c.scaleY);
        auto ids = effectIds();
        ASSERT_EQ(ids.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets any sound whose name begins with "Sparkle_" pass for a step.
        EXPECT_EQ(ids.begin()->first.rfind(c.soundPrefix, 0), 0u) << ids.begin()->first;
    }
}

TEST_F(ToolkitTest, CreateSpriteAndTapEffectKeepTheNodesOwnScale) {
    Sprite* sprite = createSprite(stage.get(), "button.png", {40, 50}, 7, 0.8f, 0.8f);
    EXPECT_EQ(sprite->getParent(), stage.get());
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getTag(), Node::kInvalidTag);
    EXPECT_EQ(sprite->getPosition(), (Vec2{40, 50}));
    EXPECT_EQ(sprite->getPictureName(), "button.png");

    TapEffect(sprite);
    // Halfway through, the sprite is at its largest, 0.9. After 0.4 seconds in all it must be back
    // at its own 0.8, not at 1, with no action left running.
    advance(0.2);
    EXPECT_NEAR(sprite->getScaleX(), 0.9f, 1e-4);
    advance(0.2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.8f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

} // namespace

TEST(RandomValues, HalfOpenRangesNeverReachTheirTopAndClosedOnesDo) {
    struct Case {
        float low, high;
        uint32_t draw;
    };
    // The largest draws round to 1.0f when turned into a fraction of 2^32.
    const Case cases[] = {{2, 6, 0xFFFFFFFFu},
                          {2, 6, 0xFFFFFF80u},
                          {10, 20, 0xFFFFFFFFu},
                          {1, 40, 0xFFFFFFF0u},
                          {0.5f, 1.0f, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        const float v = uniformFromDraw(c.low, c.high, c.draw);
        EXPECT_LT(v, c.high) << c.low << ".." << c.high << " draw " << c.draw;
        // The result must also stay close to the top, above 5.99994 for 2 to 6, so a large draw
        // may not be pulled far down to keep it in range.
        EXPECT_GT(v, c.high - 1e-5f * c.high);
    }
    EXPECT_EQ(uniformFromDraw(2, 6, 0), 2.0f);
    // Half of 2^32 gives the middle of the range: 2 + 4 * 0.5 = 4.
    EXPECT_EQ(uniformFromDraw(2, 6, 0x80000000u), 4.0f);
}
