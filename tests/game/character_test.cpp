// The girl: her layer stacks in every variant, and the chosen look put back on a fresh stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Character.h"
#include "GameGlobals.h"
#include "SpriteWithHue.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

// Checks how the girl is assembled from stacked sprites and how the chosen look is put back on a
// new stack. drawn() and shown() turn sprites into picture and visibility pairs, which are
// compared with lists derived from kFreshFace. The Which... and Hue... globals are the shared
// state: maintainCharacter() reads them, so tests set them first, while wearItem() and
// setLookHue() write them. A Character points at nodes held by sceneLayer_, so loops clear that
// layer before building the next girl and then use just the new one.
struct Shown {
    std::string picture;
    bool visible;
    // Compares both the picture and the visibility, so a right picture that is wrongly hidden
    // counts as a difference. EXPECT_EQ on whole lists relies on it.
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints values through this operator when a comparison fails. It sits in the same
// namespace as Shown so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.picture << (s.visible ? "" : " (hidden)");
}

class CharacterTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        sceneLayer_ = Layer::create();
    }
    void TearDown() override {
        // Drops the layer and the girl on it while the harness is still up; the base class tears
        // down the rest afterwards.
        sceneLayer_.reset();
        GameHarness::TearDown();
    }
    Character build(CharacterVariant variant) { return buildCharacter(sceneLayer_.get(), variant); }

    // Hidden sprites are listed too, so their place in the stack is checked along with the visible
    // ones.
    static std::vector<Shown> drawn(Node* root) {
        std::vector<Shown> shown;
        for (Sprite* s : spritesInDrawingOrder(root))
            shown.push_back({s->getPictureName(), s->isVisible()});
        return shown;
    }
    static Shown shown(const Sprite* s) { return {s->getPictureName(), s->isVisible()}; }

    // Held here because the layer is not added to a scene, so no parent keeps it alive.
    RefPtr<Layer> sceneLayer_;
};

// The head stack back to front, as every scene but the title first shows it.
const std::vector<Shown> kFreshFace = {
    {"SV_Character2.png", true},  {"MV_EyeballUsed0.png", true}, {"SV_Character55.png", true},
    {"MV_EyeShadow6.png", false}, {"MV_EyeLash0.png", true},     {"MV_Eyebrow0.png", true},
    {"MV_LipsBack.png", true},    {"MV_Lips0.png", true},        {"MV_Blush7.png", false},
    {"MV_Necklace1.png", false},  {"MV_Hair0.png", true},        {"MV_Earing1.png", false},
};

// Takes the list by value, so kFreshFace stays unchanged. Every face entry moves up by one index.
std::vector<Shown> withShoulders(std::vector<Shown> face) {
    face.insert(face.begin(), {"SV_Character1.png", true});
    return face;
}

std::vector<Shown> titleFace() {
    std::vector<Shown> face = withShoulders(kFreshFace);
    for (Shown& s : face)
        s.visible = true;
    // The blush is at index 8 in kFreshFace and at 9 here, because withShoulders() put one picture
    // in front.
    face[9].picture = "MV_Blush9.png";
    return face;
}

// Four body pictures come before the twelve of the head, sixteen in all. The shoulders are left
// out, which matches the null baseLowerSprite of this variant.
std::vector<Shown> fullBody() {
    std::vector<Shown> all = {
        {"DV_body.png", true}, {"DV_Shoes0.png", true}, {"DV_Dress1.png", true}, {"DV_Bag0.png", false}};
    all.insert(all.end(), kFreshFace.begin(), kFreshFace.end());
    return all;
}

} // namespace

TEST_F(CharacterTest, EachVariantBuildsItsStackInDrawingOrderWithTheFirstLook) {
    struct Case {
        const char* name;
        CharacterVariant variant;
        std::vector<Shown> drawn;
        Vec2 at;
        float scale;
    };
    // The title and makeup stacks hold the same thirteen layers; the title shows all of them and
    // uses another blush picture. Position and scale belong to the whole character layer, not to
    // single sprites.
    const Case cases[] = {
        {"title", CharacterVariant::Title, titleFace(), {-170, -300}, 0.8f},
        {"makeup", CharacterVariant::Makeup, withShoulders(kFreshFace), {50, 0}, 1.0f},
        {"full body", CharacterVariant::FullBody, fullBody(), {60, 50}, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second round would find two character layers and fail the count below.
        sceneLayer_->removeAllChildren();
        Character girl = build(c.variant);
        ASSERT_EQ(sceneLayer_->getChildrenCount(), 1u);
        EXPECT_EQ(sceneLayer_->getChildren()[0], girl.characterLayer);
        EXPECT_EQ(girl.characterLayer->getLocalZOrder(), 0);
        EXPECT_EQ(drawn(girl.characterLayer), c.drawn);
        EXPECT_EQ(girl.characterLayer->getPosition(), c.at);
        EXPECT_FLOAT_EQ(girl.characterLayer->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(girl.characterLayer->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(girl.baseOverEyeSprite->getScaleX(), 0.9f);
        for (SpriteWithHue* hued : {girl.hairSprite, girl.necklaceSprite, girl.earingSprite}) {
            EXPECT_FLOAT_EQ(hued->getHue(), 0.0f);
            // In the full body the face sprites hang under a head layer of their own, so they can
            // be scaled apart from the body. The other variants put them straight on the character
            // layer.
            EXPECT_EQ(hued->getParent(),
                      c.variant == CharacterVariant::FullBody ? girl.headLayer : girl.characterLayer);
        }
    }
}

TEST_F(CharacterTest, FullBodyHeadSitsOnTheNeckAtAThirdOfItsSize) {
    Character girl = build(CharacterVariant::FullBody);
    ASSERT_NE(girl.headLayer, nullptr);
    EXPECT_EQ(girl.headLayer->getParent(), girl.characterLayer);
    EXPECT_EQ(girl.headLayer->getLocalZOrder(), 3);
    EXPECT_EQ(girl.headLayer->getPosition(), (Vec2{-32, 408}));
    // This scale multiplies with the character layer's 0.8, so the face is drawn at 0.8 x 0.35 =
    // 0.28 of its size in the scene layer.
    EXPECT_FLOAT_EQ(girl.headLayer->getScaleX(), 0.35f);
    EXPECT_FLOAT_EQ(girl.headLayer->getScaleY(), 0.35f);
    EXPECT_EQ(girl.baseLowerSprite, nullptr);
    EXPECT_EQ(girl.bodySprite->getLocalZOrder(), 2);
    EXPECT_EQ(girl.bagSprite->getPosition(), (Vec2{367, 528}));
}

TEST_F(CharacterTest, MakeupListRestoresTheWholeFaceAndHuesOnlyWithTheirPictures) {
    struct Case {
        const char* name;
        int hair, earrings, necklace;
        const char* hairPicture;
        float hairHue;
        Shown earringsShown, necklaceShown;
        float earringsHue, necklaceHue;
    };
    // A selection above 0 picks the picture and brings its hue; 0 or less leaves the first look
    // and a hue of 0. In the first case hair 0 keeps MV_Hair0.png without the stored 0.9, while
    // earrings 4 appear with 0.5.
    const Case cases[] = {
        {"jewellery only",
         0,
         4,
         7,
         "MV_Hair0.png",
         0.0f,
         {"MV_Earing4.png", true},
         {"MV_Necklace7.png", true},
         0.5f,
         0.7f},
        {"hair only",
         3,
         0,
         0,
         "MV_Hair3.png",
         0.9f,
         {"MV_Earing1.png", false},
         {"MV_Necklace1.png", false},
         0.0f,
         0.0f},
        {"a negative value is nothing",
         -1,
         -2,
         11,
         "MV_Hair0.png",
         0.0f,
         {"MV_Earing1.png", false},
         {"MV_Necklace11.png", true},
         0.0f,
         0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sceneLayer_->removeAllChildren();
        WhichHairTouch = c.hair;
        WhichEaringTouch = c.earrings;
        WhichNecklaceTouch = c.necklace;
        // All three hues are set in every case, so an expected hue of 0 shows that the value was
        // passed over and not that it was absent.
        HueHairColor = 0.9f;
        HueEaringColor = 0.5f;
        HueNecklaceColor = 0.7f;
        Character girl = build(CharacterVariant::Makeup);
        maintainCharacter(girl, kMakeupLooks);
        EXPECT_EQ(shown(girl.hairSprite), (Shown{c.hairPicture, true}));
        EXPECT_FLOAT_EQ(girl.hairSprite->getHue(), c.hairHue);
        EXPECT_EQ(shown(girl.earingSprite), c.earringsShown);
        EXPECT_FLOAT_EQ(girl.earingSprite->getHue(), c.earringsHue);
        EXPECT_EQ(shown(girl.necklaceSprite), c.necklaceShown);
        EXPECT_FLOAT_EQ(girl.necklaceSprite->getHue(), c.necklaceHue);
    }

    // Every face layer the makeup scene offers comes back, the eyebrows included.
    WhichBlushTouch = 2, WhichEyeShadowTouch = 3, WhichEyeBallTouch = 5, WhichEyeBrowTouch = 6;
    WhichEyeLashTouch = 8, WhichLipstickTouch = 9;
    // The last girl of the loop is still on the layer, but the checks below read just this new one
    // through its own pointers.
    Character girl = build(CharacterVariant::Makeup);
    maintainCharacter(girl, kMakeupLooks);
    EXPECT_EQ(shown(girl.blushSprite), (Shown{"MV_Blush2.png", true}));
    EXPECT_EQ(shown(girl.eyeShadowSprite), (Shown{"MV_EyeShadow3.png", true}));
    EXPECT_EQ(shown(girl.eyeballSprite), (Shown{"MV_EyeballUsed5.png", true}));
    EXPECT_EQ(shown(girl.eyebrowSprite), (Shown{"MV_Eyebrow6.png", true}));
    EXPECT_EQ(shown(girl.eyeLashSprite), (Shown{"MV_EyeLash8.png", true}));
    EXPECT_EQ(shown(girl.lipsSprite), (Shown{"MV_Lips9.png", true}));
    // A new picture keeps the layer where it was.
    EXPECT_EQ(girl.lipsSprite->getPosition(), (Vec2{350, 434}));
}

TEST_F(CharacterTest, FullBodyListDressesHerInThePicturesOwnColoursWithoutBrowsShoesOrBag) {
    // The restored looks have the distinct numbers 2 to 10, so a value that reached the wrong
    // layer would show in the picture name. Eyebrows 11, shoes 2 and purse 3 are set as well, and
    // must have no effect on what is drawn.
    WhichDressTouch = 4, WhichNecklaceTouch = 2, WhichEaringTouch = 3, WhichHairTouch = 5,
    WhichEyeBallTouch = 6;
    WhichBlushTouch = 7, WhichEyeLashTouch = 8, WhichEyeShadowTouch = 9, WhichLipstickTouch = 10;
    WhichEyeBrowTouch = 11, WhichShoesTouch = 2, WhichPurseTouch = 3;
    // Non-zero on purpose: each hue is expected to read 0 on the sprites below.
    HueHairColor = HueEaringColor = HueNecklaceColor = 0.6f;
    Character girl = build(CharacterVariant::FullBody);
    maintainCharacter(girl, kFullBodyLooks);

    const std::vector<Shown> expected = {
        {"DV_body.png", true},        {"DV_Shoes0.png", true},     {"DV_Dress4.png", true},
        {"DV_Bag0.png", false},       {"SV_Character2.png", true}, {"MV_EyeballUsed6.png", true},
        {"SV_Character55.png", true}, {"MV_EyeShadow9.png", true}, {"MV_EyeLash8.png", true},
        {"MV_Eyebrow0.png", true},    {"MV_LipsBack.png", true},   {"MV_Lips10.png", true},
        {"MV_Blush7.png", true},      {"MV_Necklace2.png", true},  {"MV_Hair5.png", true},
        {"MV_Earing3.png", true},
    };
    // Comparing the whole stack also catches a layer that changed place or visibility, such as the
    // bag, which stays hidden with its first picture.
    EXPECT_EQ(drawn(girl.characterLayer), expected);
    for (SpriteWithHue* hued : {girl.hairSprite, girl.necklaceSprite, girl.earingSprite}) {
        EXPECT_FLOAT_EQ(hued->getHue(), 0.0f);
    }
}

TEST_F(CharacterTest, BagSixMovesTheHiddenBag) {
    struct Case {
        int purse;
        Vec2 at;
    };
    // Purse 6 shifts the bag 8 to the left and 18.5 down, from (367, 528) to (359, 509.5). Purse 5
    // and no purse leave it where it was.
    for (const Case& c : {Case{6, {359, 509.5f}}, Case{5, {367, 528}}, Case{0, {367, 528}}}) {
        SCOPED_TRACE(c.purse);
        sceneLayer_->removeAllChildren();
        WhichPurseTouch = c.purse;
        Character girl = build(CharacterVariant::FullBody);
        maintainCharacter(girl, kFullBodyLooks);
        EXPECT_EQ(girl.bagSprite->getPosition(), c.at);
        EXPECT_EQ(shown(girl.bagSprite), (Shown{"DV_Bag0.png", false}));
    }
}

// Wearing an item shows it on her and remembers it in the look's own selection value; only the
// bag moves, and only the recolourable looks take a hue.
TEST_F(CharacterTest, WearingAnItemShowsItAndRemembersItInItsOwnValue) {
    struct Case {
        Look look;
        int item;
        // Points at the global that must receive the item number, so one loop can check a
        // different global for each look.
        int* selection;
        std::string picture;
    };
    const Case cases[] = {
        {Look::Blush, 3, &WhichBlushTouch, "MV_Blush3.png"},
        {Look::Necklace, 11, &WhichNecklaceTouch, "MV_Necklace11.png"},
        {Look::Dress, 7, &WhichDressTouch, "DV_Dress7.png"},
        {Look::Shoes, 2, &WhichShoesTouch, "DV_Shoes2.png"},
        {Look::Bag, 6, &WhichPurseTouch, "DV_Bag6.png"},
    };
    // The same girl goes through all cases. The bag comes last in the table because the position
    // check after the loop expects bag 6 to be on her.
    Character girl = build(CharacterVariant::FullBody);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        wearItem(girl, c.look, c.item);
        EXPECT_EQ(shown(girl.layer(c.look)), (Shown{c.picture, true}));
        EXPECT_EQ(*c.selection, c.item);
    }
    EXPECT_EQ(girl.bagSprite->getPosition(), (Vec2{359, 509.5f}));
    wearItem(girl, Look::Bag, 2);
    EXPECT_EQ(girl.bagSprite->getPosition(), (Vec2{367, 528})) << "back from bag 6's spot";
    // Dress 7 was put on in the loop, and this place is unaffected by it and by the bag's moves.
    EXPECT_EQ(girl.dressSprite->getPosition(), (Vec2{349, 348})) << "the others keep their places";

    setLookHue(girl, Look::Earrings, 0.7f);
    // The lips take no hue: after this call the earrings still have 0.7, and the hair and necklace
    // values, which this test does not set, are still 0.
    setLookHue(girl, Look::Lips, 0.5f);
    EXPECT_FLOAT_EQ(HueEaringColor, 0.7f);
    EXPECT_FLOAT_EQ(girl.earingSprite->getHue(), 0.7f);
    EXPECT_FLOAT_EQ(HueHairColor, 0.0f);
    EXPECT_FLOAT_EQ(HueNecklaceColor, 0.0f);
}
