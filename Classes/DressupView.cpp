#include "DressupView.h"

#include <array>
#include <span>

#include "GameGlobals.h"
#include "SparkleTrail.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kCategoryCount = 6;
constexpr int kItemsPerCategory = 10;
constexpr int kBackgroundCount = 2;

// --- The category column ----------------------------------------------------------------------

// Top to bottom, hair to shoes.
constexpr std::array<Vec2, kCategoryCount> kCategoryIconPositions{
    {{104, 718}, {104, 618}, {104, 518}, {104, 418}, {104, 318}, {104, 218}}};
constexpr float kCategoryIconScale = 1.1f;
// An icon still swelling back from its tap is not ready again below this.
constexpr float kCategoryIconReadyScale = 0.3f;

// --- The item panel ---------------------------------------------------------------------------

// A panel at this x is the one that answers touches.
constexpr float kPanelShownX = 0;
// Where a panel waits off the screen: the item panel before it was ever opened, and either
// panel while the other one is shown.
constexpr Vec2 kSidePanelFirstAt{-1300, 0};
constexpr Vec2 kPanelAsideAt{-500, 0};
constexpr float kSidePanelBackgroundScaleY = 1.2f;
constexpr Vec2 kCloseButtonAt{180, 848};
constexpr Vec2 kNextArrowAt{63, 159};
constexpr Vec2 kPreviousArrowAt{63, 847};

// How the two panels swing past each other: opening takes a second and holds touches
// meanwhile; closing is quicker and holds nothing.
struct PanelSwing {
    float seconds;
    /// The elastic period.
    float period;
};
constexpr PanelSwing kOpenSwing{1.0f, 1.0f};
constexpr PanelSwing kCloseSwing{0.5f, 0.5f};
// The page's items grow from nothing with an elastic overshoot.
constexpr PagerGrowth kItemGrowth{PagerGrowth::Ease::ElasticOut, 0.8f, 0.8f};

constexpr std::array<Vec2, 3> kThreeSlots{{{74, 721}, {74, 521}, {74, 321}}};
constexpr std::array<Vec2, 2> kDressSlots{{{64, 632}, {64, 362}}};

// --- The sparkle trails (scene-layer points tracing her in the portrait layout) ---------------

constexpr SparkleTrailRule kTrail{1.0f, TrailBusy::AnyAction};

// A loop over the head.
constexpr std::array<Vec2, 13> kHairPath{{{380, 854},
                                          {363, 885},
                                          {359, 918},
                                          {365, 953},
                                          {393, 973},
                                          {415, 987},
                                          {446, 973},
                                          {469, 943},
                                          {480, 914},
                                          {480, 883},
                                          {474, 858},
                                          {446, 849},
                                          {428, 826}}};
// A zig-zag from the feet to the neck.
constexpr std::array<Vec2, 10> kDressPath{{{464, 11},
                                           {390, 121},
                                           {438, 227},
                                           {359, 301},
                                           {432, 429},
                                           {332, 532},
                                           {455, 657},
                                           {345, 734},
                                           {467, 818},
                                           {391, 851}}};
constexpr std::array<Vec2, 6> kBagPath{
    {{221, 483}, {286, 561}, {319, 586}, {292, 503}, {265, 456}, {216, 490}}};
constexpr std::array<Vec2, 4> kEarringsPath{{{365, 862}, {371, 888}, {457, 893}, {459, 873}}};
constexpr std::array<Vec2, 4> kNecklacePath{{{382, 830}, {398, 821}, {418, 821}, {450, 828}}};
constexpr std::array<Vec2, 5> kShoesPath{{{389, 14}, {460, 44}, {374, 72}, {445, 92}, {388, 115}}};

// --- One row per category, in the column's order -----------------------------------------------

struct CategoryRow {
    DressupView::Category category;
    /// The layer of her that its items change.
    Look look;
    /// Item n of the panel shows this with n for "%d".
    const char* itemPicture;
    std::span<const Vec2> slots;
    float shownScale;
    std::span<const Vec2> trail;
};

constexpr std::array<CategoryRow, kCategoryCount> kCategories{{
    {DressupView::Hair, Look::Hair, "MV_panelItem_1_%d.png", kThreeSlots, 1.0f, kHairPath},
    // The dresses are the dress pictures themselves, shown small, two a page.
    {DressupView::Dress, Look::Dress, "DV_Dress%d.png", kDressSlots, 0.3f, kDressPath},
    {DressupView::Bag, Look::Bag, "DV_PanelBag%d.png", kThreeSlots, 1.0f, kBagPath},
    {DressupView::Earrings, Look::Earrings, "MV_panelItem_8_%d.png", kThreeSlots, 1.0f, kEarringsPath},
    {DressupView::Necklace, Look::Necklace, "MV_panelItem_7_%d.png", kThreeSlots, 1.0f, kNecklacePath},
    {DressupView::Shoes, Look::Shoes, "DV_Shoes%d.png", kThreeSlots, 1.0f, kShoesPath},
}};

constexpr bool inColumnOrder() {
    for (size_t i = 0; i < kCategories.size(); ++i) {
        if (static_cast<size_t>(kCategories[i].category) != i + 1) return false;
    }
    return true;
}
static_assert(inColumnOrder(), "the rows of kCategories follow the column, hair first");

const CategoryRow* rowOf(int category) {
    if (category < 1 || category > kCategoryCount) return nullptr;
    return &kCategories[static_cast<size_t>(category) - 1];
}

} // namespace

DressupView::DressupView() : SceneFrame(SceneKind::Dressup), completion(kCategoryCount) {}

DressupView::~DressupView() = default;

RefPtr<Scene> DressupView::createScene() {
    return makeFrameScene<DressupView>();
}

bool DressupView::buildContent() {
    categoryCount = kCategoryCount;
    itemsPerCategory = kItemsPerCategory;
    // One of the two backgrounds, with equal chance.
    backgroundSprite = createSprite(this, numbered("DV_Bkg%d.png", randomBetween(1, kBackgroundCount)),
                                    screenCentre(), 0, 1.0f, 1.0f);
    CreateCharacter();
    CreateBottomPanel();
    CreateSidePanel();
    // The next button waits at scale 0, without a touch area, until the celebration.
    createTopBar();
    InitMaintain();
    return true;
}

void DressupView::CreateCharacter() {
    character = buildCharacter(this, CharacterVariant::FullBody);
}

void DressupView::InitMaintain() {
    maintainCharacter(character, kFullBodyLooks);
}

// --- The panels -------------------------------------------------------------------------------

void DressupView::CreateBottomPanel() {
    auto panel = Layer::create();
    addChild(panel);
    bottomPanel = panel.get();
    // Its left edge on the screen's left edge, centred from top to bottom.
    mainPanelSprite = createSprite(bottomPanel, "DV_MainPanel.png", byOrientation(Vec2{0, 384}, Vec2{0, 512}),
                                   0, 1.0f, 1.0f);
    mainPanelSprite->setAnchorPoint({0.0f, 0.5f});
    for (int i = 1; i <= categoryCount; ++i) {
        Sprite* icon = createSprite(bottomPanel, numbered("DV_PanelItem%d.png", i),
                                    kCategoryIconPositions[static_cast<size_t>(i) - 1], 0, 1.0f, 1.0f);
        icon->setScale(kCategoryIconScale);
        categoryIcons[static_cast<size_t>(i) - 1] = icon;
    }
}

void DressupView::CreateSidePanel() {
    auto panel = Layer::create();
    addChild(panel);
    sidePanel = panel.get();
    sidePanel->setPosition(kSidePanelFirstAt);

    sidePanelBackground =
        createSprite(sidePanel, "side panel.png", byOrientation(Vec2{0, 384}, Vec2{0, 512}), 0, 1.0f, 1.0f);
    sidePanelBackground->setAnchorPoint({0.0f, 0.5f});
    sidePanelBackground->setFlippedX(true);
    sidePanelBackground->setScaleY(kSidePanelBackgroundScaleY);

    // Every item is made now, hidden at scale 0; a page only grows its own.
    std::array<std::vector<Sprite*>, kCategoryCount> items;
    for (const CategoryRow& row : kCategories) {
        for (int n = 1; n <= itemsPerCategory; ++n) {
            items[static_cast<size_t>(row.category) - 1].push_back(
                createSprite(sidePanel, numbered(row.itemPicture, n), Vec2{}, 0, 0.0f, 0.0f));
        }
    }

    sideCloseButton = createSprite(sidePanel, "Setting_Close.png", kCloseButtonAt, 0, 1.0f, 1.0f);
    // The next arrow points down from the panel's foot, the previous one up from its head.
    sideNextArrow = createSprite(sidePanel, "DV_PanelNext.png", kNextArrowAt, 0, 1.0f, 1.0f);
    sideNextArrow->setFlippedY(true);
    sidePreviousArrow = createSprite(sidePanel, "DV_PanelNext.png", kPreviousArrowAt, 0, 1.0f, 1.0f);
    sidePreviousArrow->setOpacity(Opacity::kDimmed);

    // An item answers once it is on the page and done growing (it runs no action).
    sidePanelItems = ItemPager(sidePreviousArrow, sideNextArrow, kItemGrowth, 0.0f);
    for (const CategoryRow& row : kCategories) {
        const int group = sidePanelItems.addGroup(std::move(items[static_cast<size_t>(row.category) - 1]),
                                                  static_cast<int>(row.slots.size()), row.shownScale);
        sidePanelItems.placeInSlots(group, row.slots);
    }
}

void DressupView::BottomPanelTouchManage() {
    if (sidePanel->getPositionX() != kPanelShownX) {
        HoldTouchOFF(kOpenSwing.seconds);
        movePanels(kPanelAsideAt, Vec2{kPanelShownX, 0}, kOpenSwing.seconds, kOpenSwing.period);
    }
    log("SPNextPreviousCount%d", sidePanelPage);
    sidePanelItems.setGroup(selectedCategory);
    sidePanelItems.setPage(sidePanelPage);
    pageFirstItem = sidePanelItems.pageFirst();
    pageLastItem = sidePanelItems.pageLast();
    // Every item of every category shrinks away, the arrows dim at the ends, the page grows.
    sidePanelItems.layout();
}

void DressupView::movePanels(Vec2 bottomTo, Vec2 sideTo, float seconds, float period) {
    auto swing = [seconds, period](Vec2 to) {
        return Spawn::create(EaseElasticInOut::create(MoveTo::create(seconds, to), period),
                             CallFunc::create([] { playSound("object in.mp3"); }));
    };
    sidePanel->runAction(swing(sideTo));
    bottomPanel->runAction(swing(bottomTo));
}

Sprite* DressupView::categoryIcon(int category) const {
    return category >= 1 && category <= kCategoryCount ? categoryIcons[static_cast<size_t>(category) - 1]
                                                       : nullptr;
}

Sprite* DressupView::sidePanelItem(int category, int n) const {
    return sidePanelItems.item(category, n);
}

// --- Putting an item on -----------------------------------------------------------------------

void DressupView::ChangeCharacterItem() {
    const CategoryRow* row = rowOf(selectedCategory);
    if (!row) return;
    completion.markUsed(selectedCategory);
    // Hair and jewellery keep their pictures' own colours here: no hue is read or stored.
    wearItem(character, row->look, selectedItem);
    ToolCompletionParticlePos();
    // The sixth category celebrates even when its own trail was kept back.
    if (completion.celebrateOnce()) celebrateCompletion();
}

void DressupView::ToolCompletionParticlePos() {
    const CategoryRow* row = rowOf(selectedCategory);
    if (!row) return;
    startSparkleTrail(this, backgroundSprite, row->trail, kTrail);
}

// --- Touches ----------------------------------------------------------------------------------

void DressupView::handleTouchBegan() {
    // A top-bar button does not keep the touch from the panels; they lie apart anyway.
    hitTopBar();
    bottomPanelTouch();
    sidePanelTouch();
}

void DressupView::bottomPanelTouch() {
    if (bottomPanel->getPositionX() != kPanelShownX) return;
    for (int i = 1; i <= categoryCount; ++i) {
        Sprite* icon = categoryIcons[static_cast<size_t>(i) - 1];
        if (!answersTap(icon, touchPoint, {.scaleAbove = kCategoryIconReadyScale})) continue;
        TapItem();
        selectedCategory = i;
        TapEffect(icon);
        sidePanelPage = 0;
        BottomPanelTouchManage();
    }
}

void DressupView::sidePanelTouch() {
    if (sidePanel->getPositionX() != kPanelShownX) return;
    if (selectedCategory != 0) {
        if (const int n = sidePanelItems.hitItem(touchPoint)) {
            TapItem();
            selectedItem = n;
            TapEffect(sidePanelItems.item(selectedCategory, n));
            ChangeCharacterItem();
        }
    }
    switch (sidePanelItems.hitArrow(touchPoint)) {
    case ItemPager::Arrow::Next:
        TapButton();
        TapEffect(sideNextArrow);
        ++sidePanelPage;
        BottomPanelTouchManage();
        return;
    case ItemPager::Arrow::Previous:
        TapButton();
        TapEffect(sidePreviousArrow);
        --sidePanelPage;
        BottomPanelTouchManage();
        return;
    case ItemPager::Arrow::None:
        break;
    }
    if (answersTap(sideCloseButton, touchPoint)) {
        // The column comes back at once; touches stay on.
        TapButton();
        movePanels(Vec2{kPanelShownX, 0}, kPanelAsideAt, kCloseSwing.seconds, kCloseSwing.period);
    }
}
