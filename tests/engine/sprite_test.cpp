// Sprites: size from the picture, picture change that keeps the sprite's place, the placeholder
// for a missing or broken picture, mirroring, and frame animations.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action_manager.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/render/render_queue.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "picture_folder.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// Each test writes just the pictures it needs, and all log lines land in one list that the tests
// read and clear.
class SpriteTest : public StageTest {
protected:
    // Without a parent the sprite goes onto the scene. The raw pointer stays good only while the
    // tree holds the sprite, because the local reference ends with this call; after
    // removeAllChildren it must not be used.
    Sprite* addSprite(const std::string& file, Node* parent = nullptr, int z = 0) {
        auto s = Sprite::create(file);
        EXPECT_TRUE(s) << file;
        (parent ? parent : scene)->addChild(s, z);
        return s.get();
    }
    // Counts lines, not mentions: a line naming the file twice counts once. The match is a plain
    // substring search, so an empty name matches every line.
    size_t linesNaming(const std::string& name) const {
        return static_cast<size_t>(std::count_if(logged.begin(), logged.end(), [&](const std::string& l) {
            return l.find(name) != std::string::npos;
        }));
    }

    PictureFolder pictures;
    salon_test::LogCapture logs;
    // An alias of logs.lines, so clearing it empties the capture itself. It has to stay declared
    // after logs, as members are initialised in declaration order.
    std::vector<std::string>& logged = logs.lines;
};

TEST_F(SpriteTest, TakesItsSizeFromItsPicture) {
    pictures.picture("girl.png", 30, 20);
    Sprite* whole = addSprite("girl.png");
    EXPECT_EQ(whole->getContentSize(), Size(30, 20));
    EXPECT_EQ(whole->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(whole->getPictureName(), "girl.png");
    whole->setPosition(100, 100);
    // The position is where the anchor lies, here the middle: 100 - 30 / 2 = 85 and 100 - 20 / 2 =
    // 90.
    EXPECT_EQ(whole->getBoundingBox(), Rect(85, 90, 30, 20));

    auto part = Sprite::create("girl.png", Rect{2, 4, 10, 8});
    ASSERT_TRUE(part);
    // With a rectangle given, its size counts and not the picture's 30 x 20.
    EXPECT_EQ(part->getContentSize(), Size(10, 8));
    EXPECT_EQ(part->getTexture(), whole->getTexture()) << "decoded once, shared";
    EXPECT_TRUE(logged.empty());
}

TEST_F(SpriteTest, PictureChangeKeepsItsPlace) {
    pictures.picture("MV_Lips1.png", 40, 20);
    pictures.picture("MV_Lips2.png", 64, 32);
    // All three siblings share z order 3, so only their order of insertion tells them apart. A
    // picture change that took the sprite out and added it again would put it behind the last one.
    Node* before = addSprite("MV_Lips1.png", nullptr, 3);
    Sprite* lips = addSprite("MV_Lips1.png", nullptr, 3);
    Node* after = addSprite("MV_Lips1.png", nullptr, 3);
    lips->setPosition(100, 200);
    lips->setAnchorPoint({0.2f, 0.7f});
    // Two different scales, one of them negative, show up a lost sign or a mixed-up axis.
    lips->setScale(1.5f, -1.0f);
    lips->setRotation(10);
    lips->setVisible(false);
    lips->setTag(42);
    lips->setOpacity(150);

    lips->setTexture("MV_Lips2.png");

    EXPECT_EQ(lips->getPictureName(), "MV_Lips2.png");
    EXPECT_EQ(lips->getContentSize(), Size(64, 32));
    EXPECT_EQ(lips->getPosition(), Vec2(100, 200));
    EXPECT_EQ(lips->getAnchorPoint(), Vec2(0.2f, 0.7f));
    EXPECT_EQ(lips->getScaleX(), 1.5f);
    EXPECT_EQ(lips->getScaleY(), -1.0f);
    EXPECT_EQ(lips->getRotation(), 10.0f);
    EXPECT_FALSE(lips->isVisible());
    EXPECT_EQ(lips->getTag(), 42);
    EXPECT_EQ(lips->getOpacity(), 150);
    EXPECT_EQ(lips->getLocalZOrder(), 3);
    // No frame runs in this test, so the children are sorted by hand before their order is
    // compared.
    scene->sortAllChildren();
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{before, lips, after}))
        << "keeps its place among its siblings";
}

struct BadPictureCase {
    const char* what;
    const char* name;
    std::function<void(PictureFolder&)> write;
    const char* why; // what the log line says about it
};

// Every bad name is used three times, by two new sprites and by one that changes from a good
// picture. All three must end with the placeholder, yet leave a single log line between them.
TEST_F(SpriteTest, MissingOrBrokenPictureShowsThePlaceholderAndIsLoggedOnce) {
    const std::vector<BadPictureCase> cases = {
        {"missing", "SV_Nowhere.png", [](PictureFolder&) {}, "[SV_Nowhere.png] not found"},
        {"broken", "SV_Broken.png",
         [](PictureFolder& p) { p.file("SV_Broken.png", "this is not a picture"); },
         "[SV_Broken.png] could not be decoded"},
        {"empty", "SV_Empty.png", [](PictureFolder& p) { p.file("SV_Empty.png", ""); },
         "[SV_Empty.png] could not be decoded: empty file"},
        {"outside the asset folder", "../SV_Outside.png", [](PictureFolder&) {},
         "[../SV_Outside.png] refused: the name leaves the asset folder"},
        {"no name at all", "", [](PictureFolder&) {}, "[] no file name"},
    };
    pictures.picture("fine.png", 8, 8);
    for (const BadPictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(pictures);
        // Each case uses a name of its own, so a line already logged for one case cannot silence
        // the next.
        logged.clear();
        Sprite* first = addSprite(c.name);
        Sprite* second = addSprite(c.name);
        Sprite* changed = addSprite("fine.png");
        changed->setPosition(50, 60);
        changed->setTexture(c.name);

        for (Sprite* s : {first, second, changed}) {
            // A fatal check, since the lines after it follow the pointer.
            ASSERT_NE(s->getTexture(), nullptr);
            EXPECT_TRUE(s->getTexture()->isPlaceholder());
            EXPECT_EQ(s->getContentSize(), TextureCache::getInstance()->placeholder()->contentSize());
            // The sprite keeps the name it was asked for, although it shows the placeholder.
            EXPECT_EQ(s->getPictureName(), c.name);
        }
        EXPECT_EQ(changed->getPosition(), Vec2(50, 60));
        EXPECT_EQ(linesNaming(c.name), 1u) << "one line naming the file";
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(std::string("TextureCache: ") + c.why), std::string::npos) << logged[0];

        // The render queue is read only after a frame has been run to draw the sprites.
        frames(1);
        const RenderQueue& queue = director->getRenderQueue();
        EXPECT_TRUE(std::any_of(queue.commands().begin(), queue.commands().end(), [](const DrawCommand& cmd) {
            return cmd.texture && cmd.texture->isPlaceholder();
        })) << "the placeholder is drawn";
        // Clears the stage so that a placeholder from this case cannot satisfy the drawing check
        // of the next.
        scene->removeAllChildren();
    }
}

// --- Mirroring ---------------------------------------------------------------------------------

struct MirrorCase {
    const char* what;
    std::function<void(Sprite&)> mirror;
    float childX;  // the child placed at the sprite's lower-left corner, on screen
    float cornerX; // where the picture's first corner (its lower left) is drawn
    float cornerU; // which side of the picture is drawn there
};

TEST_F(SpriteTest, FlippingMirrorsThePictureOnlyANegativeScaleMirrorsEverything) {
    pictures.picture("DV_Dress.png", 100, 50);
    // The sprite is 100 wide with its middle at x 200, so its left edge is at 200 - 50 = 150.
    // Flipping leaves corner and child there and only swaps the side of the picture, u 0 to 1. A
    // scale of -1 carries local x 0 over to 200 + 50 = 250, child included, while u stays 0.
    const std::vector<MirrorCase> cases = {
        {"as it is", [](Sprite&) {}, 150, 150, 0},
        {"flipped", [](Sprite& s) { s.setFlippedX(true); }, 150, 150, 1},
        {"negative scale", [](Sprite& s) { s.setScaleX(-1); }, 250, 250, 0},
    };
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* dress = addSprite("DV_Dress.png");
        dress->setPosition(200, 300);
        auto child = Node::create();
        dress->addChild(child);
        c.mirror(*dress);

        // The lower left is 200 - 50 and 300 - 25. Under the negative scale the box still has a
        // positive width.
        EXPECT_EQ(dress->getBoundingBox(), Rect(150, 275, 100, 50)) << "the box stays";
        const Vec2 childOnScreen = child->convertToWorldSpace({0, 0});
        EXPECT_NEAR(childOnScreen.x, c.childX, 0.01);
        EXPECT_NEAR(childOnScreen.y, 275, 0.01);
        frames(1);
        const RenderQueue& queue = director->getRenderQueue();
        // The plain child node adds no quad, so the single one is the sprite's; the check also
        // guards the index below.
        ASSERT_EQ(queue.quads().size(), 1u);
        EXPECT_NEAR(queue.quads()[0].corners[0].x, c.cornerX, 0.01);
        EXPECT_NEAR(queue.quads()[0].corners[0].u, c.cornerU, 0.001);
        scene->removeAllChildren();
    }
}

// --- Frame animation ---------------------------------------------------------------------------

class AnimateTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        pictures.picture("SV_Pimple.png", 20, 20);
        // Widths of 10, 20 and 30 let the content size tell which picture is shown.
        for (int i = 1; i <= 3; ++i)
            pictures.picture("SV_PimpleDot" + std::to_string(i) + ".png", 10 * i, 10);
    }
    static std::vector<std::string> dots() {
        return {"SV_PimpleDot1.png", "SV_PimpleDot2.png", "SV_PimpleDot3.png"};
    }
};

TEST_F(AnimateTest, ShowsEachPictureInItsTimeAndKeepsTheLast) {
    Sprite* pimple = addSprite("SV_Pimple.png");
    // Three pictures of 0.1 s take 6 frames each: 1 to 6, 7 to 12 and 13 to 18. The fade then runs
    // to frame 36.
    pimple->runAction(
        Sequence::create(Animate::create(dots(), 0.1f), FadeTo::create(0.3f, 0))); // 18 frames, then 18
    const std::pair<int, const char*> seen[] = {
        {1, "SV_PimpleDot1.png"},  {5, "SV_PimpleDot1.png"},  {7, "SV_PimpleDot2.png"},
        {11, "SV_PimpleDot2.png"}, {13, "SV_PimpleDot3.png"}, {18, "SV_PimpleDot3.png"},
        {36, "SV_PimpleDot3.png"},
    };
    int at = 0;
    for (const auto& [f, picture] : seen) {
        // The table holds frame numbers from the start, while frames() advances by a count, so
        // only the difference is run.
        frames(f - at);
        at = f;
        EXPECT_EQ(pimple->getPictureName(), picture) << "frame " << f;
    }
    // The size follows the last picture, 30 x 10, and not the 20 x 20 the sprite began with.
    EXPECT_EQ(pimple->getContentSize(), Size(30, 10));
    EXPECT_EQ(pimple->getOpacity(), 0);
    EXPECT_EQ(pimple->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalPictureWhenAskedTo) {
    // The picture must come back both when the animation finishes and when it is stopped halfway;
    // 9 frames is the middle of the second picture.
    for (int stopAfter : {0, 9}) { // 0: runs to its end
        SCOPED_TRACE(stopAfter);
        Sprite* tweezers = addSprite("SV_Pimple.png");
        // The third argument asks for the original picture back. The returned pointer is used only
        // in the round that stops the action while it still runs.
        Action* pinch = tweezers->runAction(Animate::create(dots(), 0.1f, true));
        frames(stopAfter ? stopAfter : 18);
        if (stopAfter) {
            EXPECT_EQ(tweezers->getPictureName(), "SV_PimpleDot2.png");
            tweezers->stopAction(pinch);
        }
        EXPECT_EQ(tweezers->getPictureName(), "SV_Pimple.png");
        EXPECT_EQ(tweezers->getContentSize(), Size(20, 20));
        EXPECT_EQ(tweezers->getNumberOfRunningActions(), 0u);
        scene->removeAllChildren();
    }
}

TEST_F(AnimateTest, RestoresAPictureMadeInMemoryOrTurnedInItsSheet) {
    // Pictures no file name finds again: a texture made in memory, and a rectangle packed
    // turned in its sheet.
    const std::vector<uint8_t> pixels(16 * 8 * 4, 200);
    RefPtr<Texture> painted = Texture::createFromStraightRGBA(16, 8, pixels.data(), "painted in memory");
    Texture* sheet = TextureCache::getInstance()->addImage("SV_Pimple.png");
    const struct {
        const char* what;
        Texture* texture;
        Rect rect;
        bool rotated;
    } cases[] = {
        {"made in memory", painted.get(), {0, 0, 16, 8}, false},
        {"part of a sheet, turned", sheet, {2, 4, 12, 6}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        auto s = Sprite::createWithTexture(c.texture, c.rect, c.rotated);
        scene->addChild(s);
        s->runAction(Animate::create(dots(), 0.1f, true));
        // Two frames more than the 18 the animation needs.
        frames(20);
        // Texture, rectangle and turn are compared one by one, since a file name alone could not
        // bring them back. The empty log shows that no lookup by name failed on the way.
        EXPECT_EQ(s->getTexture(), c.texture);
        EXPECT_EQ(s->getTextureRect(), c.rect);
        EXPECT_EQ(s->isTextureRectRotated(), c.rotated);
        EXPECT_TRUE(logged.empty()) << logged.front();
        s->removeFromParent();
    }
}

TEST_F(AnimateTest, ASpriteDestroyedWhileAnimatingLeavesNothingBehind) {
    // Dropped without a cleanup, while the animation that would give its picture back runs: the
    // picture it had is not taken again by what is left of the sprite.
    pictures.picture("SV_a_picture_with_a_long_name.png", 8, 8);
    Texture* own = TextureCache::getInstance()->addImage("SV_a_picture_with_a_long_name.png");
    // The count before any sprite uses the texture; each round has to come back to exactly this
    // number.
    const int held = own->referenceCount();
    for (bool onStage : {false, true}) {
        SCOPED_TRACE(onStage);
        auto parent = Node::create();
        if (onStage) scene->addChild(parent);
        auto s = Sprite::create("SV_a_picture_with_a_long_name.png");
        parent->addChild(s);
        s->runAction(Animate::create(dots(), 0.1f, true));
        frames(3);
        // From here only the parent keeps the sprite alive, so letting the parent go destroys
        // both.
        s.reset();
        parent->removeFromParentAndCleanup(false); // taken off the stage, its actions kept
        parent.reset();                            // ... and gone with its sprite
        EXPECT_EQ(own->referenceCount(), held);
        EXPECT_EQ(director->getActionManager()->actionCount(), 0u);
    }
}

TEST_F(AnimateTest, MissingFrameOrNonSpriteTargetIsLoggedOnceAndTheAnimationRunsOn) {
    Sprite* pimple = addSprite("SV_Pimple.png");
    // One round lasts 2 x 6 = 12 frames, and the missing picture is up in the second half of it.
    pimple->runAction(RepeatForever::create(Animate::create({"SV_PimpleDot1.png", "SV_Gone.png"}, 0.1f)));
    auto plain = Node::create();
    scene->addChild(plain);
    plain->runAction(RepeatForever::create(Animate::create(dots(), 0.1f)));
    int timeUp = 0;
    plain->runAction(Sequence::create(Animate::create(dots(), 0.1f), CallFunc::create([&] { ++timeUp; })));

    frames(9);
    EXPECT_TRUE(pimple->getTexture()->isPlaceholder());
    // 129 frames in all are ten rounds of 12 and 9 more, so the missing picture is showing again
    // and has been reached many times, with one log line.
    frames(120);
    EXPECT_EQ(pimple->getPictureName(), "SV_Gone.png");
    EXPECT_EQ(linesNaming("SV_Gone.png"), 1u);
    EXPECT_EQ(linesNaming("not a sprite"), 2u) << "once for each animation, not once a round";
    // The animation on a plain node still takes its time and then lets the sequence go on to its
    // callback.
    EXPECT_EQ(timeUp, 1);
    EXPECT_EQ(pimple->getNumberOfRunningActions(), 1u);
}

} // namespace
} // namespace engine::testing
