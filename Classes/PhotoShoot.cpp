#include "PhotoShoot.h"

#include "GameGlobals.h"
#include "TapTest.h"
#include "engine/base/rect.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kBackdropCount = 10;
// Drawn over the backdrop and the girl, which come before it.
constexpr int kArrowZ = 0;
// Where a tap mirrors the girl: a box of this size whose lower-left corner is half the dress
// picture's size away from the layer's corner.
constexpr float kTapAreaWidth = 300, kTapAreaHeight = 600;
constexpr float kCharacterScale = 0.8f;

} // namespace

RefPtr<Scene> PhotoShoot::createScene() {
    return makeFrameScene<PhotoShoot>();
}

bool PhotoShoot::buildContent() {
    backgroundIndex = 1;
    characterMirrored = false;
    backgroundSprite = createSprite(this, "PhotoShootBkg1.png", screenCentre(), 0, 1.0f, 1.0f);
    CreateCharacter();
    InitMaintain();
    createTopBar();
    backgroundArrow = createSprite(this, "Photoshoot Next.png", byOrientation(Vec2{964, 384}, Vec2{708, 512}),
                                   kArrowZ, 1.0f, 1.0f);
    return true;
}

void PhotoShoot::CreateCharacter() {
    character = buildCharacter(this, CharacterVariant::FullBody);
}

void PhotoShoot::InitMaintain() {
    maintainCharacter(character, kFullBodyLooks);
}

// --- Touches --------------------------------------------------------------------------------

void PhotoShoot::handleTouchBegan() {
    if (pressBackgroundArrow() || tapCharacter()) return;
    hitTopBar();
}

bool PhotoShoot::pressBackgroundArrow() {
    // Ignored while its tap feedback still runs.
    if (!answersTap(backgroundArrow, touchPoint)) return false;
    ++backgroundIndex;
    TapItem();
    TapEffect(backgroundArrow);
    if (backgroundIndex > kBackdropCount) backgroundIndex = 1;
    backgroundSprite->setTexture(numbered("PhotoShootBkg%d.png", backgroundIndex));
    setParticle(this, Vec2{}, true);
    return true;
}

bool PhotoShoot::tapCharacter() {
    const Size dress = character.dressSprite->getContentSize();
    const Rect area{Vec2{dress.width / 2, dress.height / 2}, Size{kTapAreaWidth, kTapAreaHeight}};
    if (!area.containsPoint(touchPoint)) return false;
    TapItem();
    characterMirrored = !characterMirrored;
    // The layer turns about its centre, so she steps across to the other side of it.
    character.characterLayer->setScaleX(characterMirrored ? -kCharacterScale : kCharacterScale);
    return true;
}
