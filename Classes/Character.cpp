/*
 * Builds the girl from tables of picture layers and changes her through one more table, which ties
 * each look to its picture pattern, its game-wide selection and hue, and the sprite that shows it.
 * buildCharacter makes the container, adds a body when the variant has one, and then stacks the
 * head in the node chosen for it. wearItem and setLookHue write both the sprites and the game-wide
 * values; maintainCharacter only reads those values, so it has to run on a character that is
 * already built.
 */
#include "Character.h"

#include "GameGlobals.h"
#include "SpriteWithHue.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

// Layers of one z-order are drawn in the order they are added, so the order of these tables is
// what covers what: the eyeballs lie under the face that has the eye holes, the earrings over
// everything, the hair over the necklace.
struct PlainLayer {
    Sprite* Character::*member; // null: never changed, so not kept
    const char* picture;
    Vec2 position;
    float scale;
    bool hiddenAtFirst; // until an item is chosen (the title shows everything)
    bool shouldersOnly; // the full body brings its own shoulders
};

constexpr std::array<PlainLayer, 10> kPlainHeadLayers{{
    {&Character::baseLowerSprite, "SV_Character1.png", {346, 406}, 1.0f, false, true},
    {&Character::baseHeadSprite, "SV_Character2.png", {333, 592}, 1.0f, false, false},
    {&Character::eyeballSprite, "MV_EyeballUsed0.png", {346, 592}, 1.0f, false, false},
    {&Character::baseOverEyeSprite, "SV_Character55.png", {338, 530}, 0.9f, false, false},
    {&Character::eyeShadowSprite, "MV_EyeShadow6.png", {344, 614}, 1.0f, true, false},
    {&Character::eyeLashSprite, "MV_EyeLash0.png", {345, 611}, 1.0f, false, false},
    {&Character::eyebrowSprite, "MV_Eyebrow0.png", {345, 647}, 1.0f, false, false},
    {nullptr, "MV_LipsBack.png", {349, 435}, 1.0f, false, false},
    {&Character::lipsSprite, "MV_Lips0.png", {350, 434}, 1.0f, false, false},
    {&Character::blushSprite, "MV_Blush7.png", {344, 486}, 1.0f, true, false},
}};
// Below the z-orders of the hue layers (2 and 3), so hair and jewellery cover the face although
// both kinds share one container.
constexpr int kPlainHeadZ = 1;
// On the title screen her cheeks are rosier.
constexpr const char* kTitleBlush = "MV_Blush9.png";

struct HueLayer {
    SpriteWithHue* Character::*member;
    const char* picture;
    Vec2 position;
    int z;
    bool hiddenAtFirst;
};

// Hair and necklace share z-order 2, so the hair row has to stay after the necklace row. The
// earrings may come first because their z-order 3 already puts them on top.
constexpr std::array<HueLayer, 3> kHueHeadLayers{{
    {&Character::earingSprite, "MV_Earing1.png", {348, 449}, 3, true},
    {&Character::necklaceSprite, "MV_Necklace1.png", {332, 169}, 2, true},
    {&Character::hairSprite, "MV_Hair0.png", {391, 426}, 2, false},
}};

// Where each variant puts the girl on its scene layer.
struct Placement {
    Vec2 position;
    float scale;
};

constexpr Placement placementOf(CharacterVariant variant) {
    switch (variant) {
    case CharacterVariant::Title:
        return {{-170, -300}, 0.8f};
    case CharacterVariant::Makeup:
        return {{50, 0}, 1.0f};
    case CharacterVariant::FullBody:
        break;
    }
    return {{60, 50}, 0.8f};
}

// The full body, in characterLayer: the body, then shoes, dress and bag over it.
constexpr Vec2 kBodyAt{379, 344};
constexpr Vec2 kShoesAt{355, -120};
constexpr Vec2 kDressAt{349, 348};
constexpr Vec2 kBagAt{367, 528};
// Bag 6 hangs from another spot of her hand.
constexpr int kLowHangingBag = 6;
constexpr Vec2 kLowHangingBagAt{359, 509.5f};
// Bag 6 sits 8 to the left of the usual spot and 18.5 lower; other numbers, 0 included, get the
// usual spot.
Vec2 bagPlace(int bag) {
    return bag == kLowHangingBag ? kLowHangingBagAt : kBagAt;
}
constexpr int kBodyZ = 2;
// Shoes, dress, bag and head container share this z-order, so the order in which buildBody adds
// them decides what covers what, with the head last and on top.
constexpr int kOverBodyZ = 3;
// The head sits on the neck at a third of its size.
constexpr Vec2 kHeadAt{-32, 408};
// The container's 0.8 multiplies this, so the full-body head appears at 0.8 * 0.35 = 0.28 of its
// makeup size.
constexpr float kHeadScale = 0.35f;

// Has to run before buildHead for the full body, since it creates the headLayer that the head
// stack is added to.
void buildBody(Character& c) {
    Layer* body = c.characterLayer;
    c.bodySprite = createSprite(body, "DV_body.png", kBodyAt, kBodyZ, 1.0f, 1.0f);
    c.shoesSprite = createSprite(body, "DV_Shoes0.png", kShoesAt, kOverBodyZ, 1.0f, 1.0f);
    auto dress = Sprite::create("DV_Dress1.png");
    dress->setPosition(kDressAt);
    body->addChild(dress, kOverBodyZ);
    // The plain pointer outlives the local reference because the body layer already holds the
    // dress as its child.
    c.dressSprite = dress.get();
    c.bagSprite = createSprite(body, "DV_Bag0.png", kBagAt, kOverBodyZ, 1.0f, 1.0f);
    // The bag is placed for the remembered purse but stays hidden, still showing picture 0, until
    // wearItem picks one.
    c.bagSprite->setPosition(bagPlace(WhichPurseTouch));
    c.bagSprite->setVisible(false);

    auto head = Layer::create();
    body->addChild(head, kOverBodyZ);
    head->setScale(kHeadScale);
    head->setPosition(kHeadAt);
    c.headLayer = head.get();
}

// Fills `container` from the two tables and stores each kept sprite through the row's member
// pointer, so a new layer needs only a field and a row.
void buildHead(Character& c, Node* container, CharacterVariant variant) {
    const bool fixedLook = variant == CharacterVariant::Title;
    for (const PlainLayer& row : kPlainHeadLayers) {
        if (row.shouldersOnly && variant == CharacterVariant::FullBody) continue;
        // The blush row is recognised by its member pointer, not by its position in the table.
        const bool isBlush = row.member == &Character::blushSprite;
        Sprite* sprite = createSprite(container, fixedLook && isBlush ? kTitleBlush : row.picture,
                                      row.position, kPlainHeadZ, 1.0f, 1.0f);
        if (row.scale != 1.0f) sprite->setScale(row.scale);
        // The title keeps these layers visible because its look is fixed; elsewhere they wait for
        // showItem to reveal them.
        if (row.hiddenAtFirst && !fixedLook) sprite->setVisible(false);
        if (row.member) c.*row.member = sprite;
    }
    for (const HueLayer& row : kHueHeadLayers) {
        auto sprite = SpriteWithHue::create(row.picture);
        sprite->setPosition(row.position);
        if (row.hiddenAtFirst && !fixedLook) sprite->setVisible(false);
        container->addChild(sprite, row.z);
        c.*row.member = sprite.get();
    }
}

} // namespace

Character buildCharacter(Node* sceneLayer, CharacterVariant variant) {
    // Fields that the variant does not fill stay null, and layer() passes that null on to its
    // callers.
    Character c;
    auto container = Layer::create();
    sceneLayer->addChild(container, 0);
    const Placement place = placementOf(variant);
    container->setPosition(place.position);
    container->setScale(place.scale);
    c.characterLayer = container.get();

    Node* head = c.characterLayer;
    if (variant == CharacterVariant::FullBody) {
        buildBody(c);
        head = c.headLayer;
    }
    buildHead(c, head, variant);
    return c;
}

namespace {

// Each row sets exactly one of its last two pointers, and a hue value goes together with
// hueSprite. layer() relies on this: with both null it would go through a null member pointer.
constexpr std::array<LookRow, 12> kLooks{{
    {Look::Hair, "MV_Hair%d.png", &WhichHairTouch, &HueHairColor, nullptr, &Character::hairSprite},
    {Look::Blush, "MV_Blush%d.png", &WhichBlushTouch, nullptr, &Character::blushSprite, nullptr},
    {Look::EyeShadow, "MV_EyeShadow%d.png", &WhichEyeShadowTouch, nullptr, &Character::eyeShadowSprite,
     nullptr},
    {Look::Eyeballs, "MV_EyeballUsed%d.png", &WhichEyeBallTouch, nullptr, &Character::eyeballSprite, nullptr},
    {Look::Eyebrows, "MV_Eyebrow%d.png", &WhichEyeBrowTouch, nullptr, &Character::eyebrowSprite, nullptr},
    {Look::EyeLashes, "MV_EyeLash%d.png", &WhichEyeLashTouch, nullptr, &Character::eyeLashSprite, nullptr},
    {Look::Lips, "MV_Lips%d.png", &WhichLipstickTouch, nullptr, &Character::lipsSprite, nullptr},
    {Look::Earrings, "MV_Earing%d.png", &WhichEaringTouch, &HueEaringColor, nullptr,
     &Character::earingSprite},
    {Look::Necklace, "MV_Necklace%d.png", &WhichNecklaceTouch, &HueNecklaceColor, nullptr,
     &Character::necklaceSprite},
    {Look::Dress, "DV_Dress%d.png", &WhichDressTouch, nullptr, &Character::dressSprite, nullptr},
    {Look::Shoes, "DV_Shoes%d.png", &WhichShoesTouch, nullptr, &Character::shoesSprite, nullptr},
    {Look::Bag, "DV_Bag%d.png", &WhichPurseTouch, nullptr, &Character::bagSprite, nullptr},
}};

// The table is indexed by Look.
constexpr bool inLookOrder() {
    // Checked while compiling: swapping the Hair and Blush rows, for example, would stop the build
    // instead of letting lookRow(Look::Blush) return the hair row.
    for (size_t i = 0; i < kLooks.size(); ++i) {
        if (static_cast<size_t>(kLooks[i].look) != i) return false;
    }
    return true;
}
static_assert(inLookOrder(), "the rows of kLooks follow the order of Look");

} // namespace

const LookRow& lookRow(Look look) {
    return kLooks[static_cast<size_t>(look)];
}

// The result is null for a look this variant lacks, such as Dress on the makeup girl.
Sprite* Character::layer(Look look) const {
    const LookRow& row = lookRow(look);
    return row.hueSprite ? this->*row.hueSprite : this->*row.sprite;
}

SpriteWithHue* Character::hueLayer(Look look) const {
    const LookRow& row = lookRow(look);
    return row.hueSprite ? this->*row.hueSprite : nullptr;
}

const char* picturePattern(Look look) {
    return lookRow(look).pattern;
}

namespace {
// The layer shows item `item` of its look, made visible; false when this girl has no such layer.
bool showItem(const Character& character, Look look, int item) {
    Sprite* sprite = character.layer(look);
    if (!sprite) return false;
    sprite->setVisible(true);
    // Item 3 of Look::Hair loads "MV_Hair3.png".
    sprite->setTexture(numbered(lookRow(look).pattern, item));
    return true;
}
} // namespace

// The selection is stored even when this girl has no layer for the look, so another scene can
// still show the choice.
void wearItem(const Character& character, Look look, int item) {
    // showItem comes first because its success for a bag proves that bagSprite is not null before
    // the next line uses it.
    if (showItem(character, look, item) && look == Look::Bag)
        character.bagSprite->setPosition(bagPlace(item));
    *lookRow(look).selection = item;
}

void setLookHue(const Character& character, Look look, float hue) {
    const LookRow& row = lookRow(look);
    // Looks without a hue value leave here, before the null pointer would be written through.
    if (!row.hue) return;
    *row.hue = hue;
    // The hue is remembered before the sprite is looked up, so a missing layer does not lose it.
    if (SpriteWithHue* sprite = character.hueLayer(look)) sprite->setHue(hue);
}

const std::array<LookEntry, 9> kMakeupLooks{{
    {Look::Hair, true},
    {Look::Blush, false},
    {Look::EyeShadow, false},
    {Look::Eyeballs, false},
    {Look::Eyebrows, false},
    {Look::EyeLashes, false},
    {Look::Lips, false},
    {Look::Earrings, true},
    {Look::Necklace, true},
}};

// False for hair and jewellery skips only the recolouring; their stored hues stay unchanged for a
// later makeup scene.
const std::array<LookEntry, 9> kFullBodyLooks{{
    {Look::Dress, false},
    {Look::Necklace, false},
    {Look::Earrings, false},
    {Look::Hair, false},
    {Look::Eyeballs, false},
    {Look::Blush, false},
    {Look::EyeLashes, false},
    {Look::EyeShadow, false},
    {Look::Lips, false},
}};

void maintainCharacter(const Character& character, std::span<const LookEntry> entries) {
    for (const LookEntry& entry : entries) {
        const LookRow& row = lookRow(entry.look);
        // A selection of 0 leaves the layer as it was built: blush stays hidden and hair keeps
        // "MV_Hair0.png". A missing layer also skips the hue step.
        if (*row.selection < 1 || !showItem(character, entry.look, *row.selection)) continue;
        // Both conditions are needed: withHue is the caller's wish, while row.hue is null for
        // looks that cannot be recoloured.
        if (entry.withHue && row.hue) {
            if (SpriteWithHue* hued = character.hueLayer(entry.look)) hued->setHue(*row.hue);
        }
    }
}
