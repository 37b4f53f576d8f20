// Character: the girl, a stack of picture layers that every scene showing her builds afresh.
//
// The head stack (face, make-up, jewellery, hair) is the same in every scene; the dress-up and
// photo-shoot scenes put it, scaled down, on top of a full body. A scene builds her once in its
// CreateCharacter with buildCharacter() and keeps the Character it returns: plain pointers to
// layers the scene graph owns, valid as long as the scene lives. Her look travels from scene to
// scene only through the game-wide selection and hue values, which a scene's InitMaintain puts
// back on the fresh layers with maintainCharacter().
#pragma once

#include <array>
#include <span>

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine
class SpriteWithHue;

enum class CharacterVariant {
    Title,    // head and shoulders in one fixed look: everything shown, the rosy blush
    Makeup,   // head and shoulders, dressed from the selection values
    FullBody, // the whole figure with the head in its own container (dress-up, photo shoot)
};

/// A layer of the girl that an item can change.
enum class Look {
    Hair,
    Blush,
    EyeShadow,
    Eyeballs,
    Eyebrows,
    EyeLashes,
    Lips,
    Earrings,
    Necklace,
    Dress,
    Shoes,
    Bag
};

struct Character {
    /// Holds the whole girl; a layer of the design area's size, scaled about its centre.
    engine::Layer* characterLayer = nullptr;
    /// Full body only: the head stack's container inside characterLayer.
    engine::Layer* headLayer = nullptr;

    // The head stack, back to front.
    engine::Sprite* baseLowerSprite = nullptr; // head-and-shoulders variants only
    engine::Sprite* baseHeadSprite = nullptr;
    engine::Sprite* eyeballSprite = nullptr;
    engine::Sprite* baseOverEyeSprite = nullptr;
    engine::Sprite* eyeShadowSprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* eyebrowSprite = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* blushSprite = nullptr;
    SpriteWithHue* earingSprite = nullptr;
    SpriteWithHue* necklaceSprite = nullptr;
    SpriteWithHue* hairSprite = nullptr;

    // The body (full body only).
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* shoesSprite = nullptr;
    engine::Sprite* dressSprite = nullptr;
    engine::Sprite* bagSprite = nullptr;

    /// The sprite showing `look` (null when this variant has none).
    engine::Sprite* layer(Look look) const;
    /// The recolourable sprite showing `look`: hair, earrings or necklace; null otherwise.
    SpriteWithHue* hueLayer(Look look) const;
};

/// Builds the girl in `variant` into a fresh container added to `sceneLayer` (z-order 0).
Character buildCharacter(engine::Node* sceneLayer, CharacterVariant variant);

/// What belongs to one look, in one row of the look table: the layer that shows it, the picture
/// pattern of its items, the game-wide selection value that remembers the item, and for the
/// recolourable hair, earrings and necklace the game-wide hue.
struct LookRow {
    Look look;
    /// Item n shows the pattern with n for "%d".
    const char* pattern;
    int* selection;
    /// Null for the looks that cannot be recoloured.
    float* hue;
    engine::Sprite* Character::*sprite;
    /// Set instead of `sprite` for the recolourable looks.
    SpriteWithHue* Character::*hueSprite;
};
const LookRow& lookRow(Look look);

/// The picture pattern of a layer: item n shows the pattern with n for "%d".
const char* picturePattern(Look look);

/// The player picks item `item` (1 or more) of `look`: the layer shows it, visible, and the
/// selection value remembers it. A bag moves to the spot of her hand it hangs from.
void wearItem(const Character& character, Look look, int item);
/// Recolours a recolourable look and remembers its hue (radians); other looks are left alone.
void setLookHue(const Character& character, Look look, float hue);

/// One step of putting the chosen look back on a fresh character: when its selection value is
/// 1 or more, the layer is shown with that item of its pattern, then given its stored hue when
/// `withHue` says so.
struct LookEntry {
    Look look;
    bool withHue;
};

/// The makeup scene restores the whole face, its recoloured hair and jewellery included.
extern const std::array<LookEntry, 9> kMakeupLooks;
/// The full-body scenes restore the dress and the face, in the pictures' own colours; eyebrows,
/// shoes and bag are not carried over.
extern const std::array<LookEntry, 9> kFullBodyLooks;

/// Applies the entries in their order.
void maintainCharacter(const Character& character, std::span<const LookEntry> entries);
