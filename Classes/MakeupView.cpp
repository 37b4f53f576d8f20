#include "MakeupView.h"

#include <array>
#include <span>

#include "GameGlobals.h"
#include "MakeupCategories.h"
#include "SparkleTrail.h"
#include "SpriteWithHue.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/slider.h"

using namespace engine;

namespace {

// The hue slider stands upright at the left of the girl; its value is the hue in radians.
constexpr float kHueLowest = 0.2f;
constexpr float kHueHighest = 1.0f;
constexpr Vec2 kHueSliderAt{66, 517};
constexpr float kHueSliderTurn = 90.0f;
constexpr int kHueSliderZ = 4;

// A sparkle trail takes this long along its whole path.
constexpr SparkleTrailRule kTrailRule{1.5f, TrailBusy::ExactlyOneAction};

} // namespace

RefPtr<Scene> MakeupView::createScene() {
    return makeFrameScene<MakeupView>();
}

bool MakeupView::buildContent() {
    categoryCount = kCategoryCount;
    itemsPerCategory = kItemsPerCategory;
    backgroundSprite = createSprite(this, "Makeup Bg.png", screenCentre(), 0, 1.0f, 1.0f);
    CreateCharacter();
    CreateBottomPanel();
    CreateSidePanel();
    // Menu, next, video, camera; the next button transparent and pulsing until the completion.
    createTopBar();
    InitMaintain();
    createHueSlider();
    return true;
}

void MakeupView::CreateCharacter() {
    character = buildCharacter(this, CharacterVariant::Makeup);
}

void MakeupView::InitMaintain() {
    maintainCharacter(character, kMakeupLooks);
}

void MakeupView::createHueSlider() {
    auto slider = Slider::create("Untitled.png", "Sliderbutton copy.png", "Sliderbutton.png");
    slider->setRotation(kHueSliderTurn);
    slider->setMinimumValue(kHueLowest);
    slider->setMaximumValue(kHueHighest);
    slider->setMinimumAllowedValue(kHueLowest);
    slider->setMaximumAllowedValue(kHueHighest);
    slider->setValue(kHueLowest);
    slider->setPosition(kHueSliderAt);
    slider->setVisible(false);
    slider->setValueChangedCallback(
        [this](Slider* sender, Slider::ControlEvent) { valueChangedCallback(sender); });
    addChild(slider, kHueSliderZ);
    hueSlider = slider.get();
}

// --- Touches --------------------------------------------------------------------------------

void MakeupView::handleTouchBegan() {
    // The layout keeps the top bar and the panels apart, so a tap on a button is offered to
    // the panels too and nothing there answers it.
    hitTopBar();
    panelTouch();
}

// --- Putting an item on --------------------------------------------------------------------

void MakeupView::ChangeCharacterItem() {
    if (selectedCategory == 0) return;
    completion.markUsed(selectedCategory);

    const MakeupCategory& category = makeupCategory(selectedCategory);
    if (category.recolourable) {
        // A new hair, necklace or earrings starts at the first hue, the slider with it (the
        // slider tells valueChangedCallback, which sets the same hue).
        hueSlider->setValue(kHueLowest);
        setLookHue(character, category.look, kHueLowest);
    }
    wearItem(character, category.look, selectedItem);

    ToolCompletionParticlePos();
    // The item that completes the set celebrates even when its own trail was held back.
    if (completion.celebrateOnce()) celebrateCompletion();
}

void MakeupView::ToolCompletionParticlePos() {
    if (selectedCategory == 0) return;
    startSparkleTrail(this, backgroundSprite, makeupCategory(selectedCategory).trail, kTrailRule);
}

void MakeupView::valueChangedCallback(Slider* sender) {
    if (selectedCategory == 0) return;
    const MakeupCategory& category = makeupCategory(selectedCategory);
    if (category.recolourable) setLookHue(character, category.look, sender->getValue());
}
