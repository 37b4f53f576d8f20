// The makeup scene's two panels: the category panel along the bottom edge (icons two a page)
// and the item panel at the right (the chosen category's items three a page, stacked). Every
// icon, item and arrow is made once here; paging only stops actions and changes scales and
// opacities, and the item panel moves in once.
#include <vector>

#include "GameGlobals.h"
#include "MakeupCategories.h"
#include "MakeupView.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/slider.h"

using namespace engine;

namespace {

constexpr int kPanelZ = 4;

// The category panel: its backdrop hangs 145 points (and the top offset) below the bottom edge.
constexpr float kBottomPanelY = -145;
constexpr float kBottomArrowY = 110;
constexpr float kBottomNextXLandscape = 964, kBottomNextXPortrait = 708;
constexpr float kBottomPreviousX = 60;
constexpr int kIconsPerPage = 2;
// An icon answers once it has grown past half its size.
constexpr float kIconAnswersAbove = 0.5f;
constexpr PagerGrowth kIconGrowth{PagerGrowth::Ease::ElasticIn, 0.2f, 0.2f};

// The item panel waits off the screen at the right and rests at (0, 0) once opened.
constexpr Vec2 kSidePanelAway{1300, 0};
constexpr Vec2 kSidePanelOpen{0, 0};
constexpr float kSidePanelSlide = 1.0f;
constexpr float kSidePanelPeriod = 1.0f;
constexpr float kSideBackdropStretch = 1.2f;
constexpr Vec2 kSidePreviousAt{700, 963};
constexpr Vec2 kSideNextAt{700, 253};
// Item n of every category stands in slot (n - 1) mod 3.
constexpr Vec2 kItemSlots[] = {{714, 800}, {714, 600}, {714, 400}};
constexpr int kItemsPerPage = 3;
constexpr PagerGrowth kItemGrowth{PagerGrowth::Ease::ElasticOut, 0.8f, 0.8f};

} // namespace

void MakeupView::CreateBottomPanel() {
    const float o = topOffset;
    bottomPanelSprite =
        createSprite(this, "panel.png", {byOrientation(512, 384), kBottomPanelY - o}, kPanelZ, 1.0f, 1.0f);
    bottomPanelSprite->setAnchorPoint({0.5f, 0.0f});
    bottomNextArrow = createSprite(
        this, "Panel_next.png",
        {byOrientation(kBottomNextXLandscape, kBottomNextXPortrait), kBottomArrowY - o}, kPanelZ, 1.0f, 1.0f);
    bottomPreviousArrow =
        createSprite(this, "Panel_next.png", {kBottomPreviousX, kBottomArrowY - o}, kPanelZ, 1.0f, 1.0f);
    bottomPreviousArrow->setFlippedX(true);
    bottomPreviousArrow->setOpacity(Opacity::kDimmed);

    std::vector<Sprite*> icons;
    for (int i = 1; i <= categoryCount; ++i) {
        Sprite* icon =
            createSprite(this, numbered("MV_panel_tools_%d.png", i), screenCentre(), 0, 1.0f, 1.0f);
        const Vec2 at = makeupCategory(i).iconAt;
        icon->setPosition(at.x, at.y - o);
        icon->setLocalZOrder(kPanelZ);
        // Page 0 shows hair and blush.
        if (i > kIconsPerPage) icon->setScale(0.0f);
        icons.push_back(icon);
    }
    categoryPager = ItemPager(bottomPreviousArrow, bottomNextArrow, kIconGrowth, kIconAnswersAbove);
    categoryPager.addGroup(std::move(icons), kIconsPerPage, 1.0f);
}

void MakeupView::CreateSidePanel() {
    auto panel = Layer::create();
    addChild(panel, 0);
    panel->setPosition(kSidePanelAway);
    sidePanel = panel.get();

    sidePanelBackground = createSprite(sidePanel, "side panel.png",
                                       byOrientation(Vec2{1024, 484}, Vec2{768, 612}), 0, 1.0f, 1.0f);
    // Its right edge on the screen's right edge.
    sidePanelBackground->setAnchorPoint({1.0f, 0.5f});
    sidePanelBackground->setScaleY(kSideBackdropStretch);
    sidePreviousArrow = createSprite(sidePanel, "Panel_next.png", screenCentre(), 0, 1.0f, 1.0f);
    sidePreviousArrow->setRotation(-90); // pointing up
    sidePreviousArrow->setPosition(kSidePreviousAt);
    sideNextArrow = createSprite(sidePanel, "Panel_next.png", screenCentre(), 0, 1.0f, 1.0f);
    sideNextArrow->setRotation(90); // pointing down
    sideNextArrow->setPosition(kSideNextAt);

    itemPager = ItemPager(sidePreviousArrow, sideNextArrow, kItemGrowth, 0.0f);
    for (int c = 1; c <= categoryCount; ++c) {
        std::vector<Sprite*> items;
        for (int n = 1; n <= itemsPerCategory; ++n) {
            Sprite* item = createSprite(
                sidePanel, "MV_panelItem_" + std::to_string(c) + "_" + std::to_string(n) + ".png",
                screenCentre(), 0, 1.0f, 1.0f);
            item->setScale(0.0f);
            items.push_back(item);
        }
        const int group = itemPager.addGroup(std::move(items), kItemsPerPage, makeupCategory(c).itemScale);
        itemPager.placeInSlots(group, kItemSlots);
    }
}

void MakeupView::BPNextPreviousManage() {
    // Every icon goes to scale 0; the page's icons grow back; the arrows dim at the ends.
    categoryPager.layout();
}

void MakeupView::BottomPanelTouchManage() {
    if (sidePanel->getPositionX() != kSidePanelOpen.x) {
        // The first category choice: the item panel springs in, and touches wait for it.
        sidePanel->stopAllActions();
        HoldTouchOFF(kSidePanelSlide);
        sidePanel->runAction(Sequence::create(
            DelayTime::create(0.0f),
            Spawn::create(
                EaseElasticInOut::create(MoveTo::create(kSidePanelSlide, kSidePanelOpen), kSidePanelPeriod),
                CallFunc::create([] { playSound("object in.mp3"); }))));
    }
    hueSlider->setVisible(makeupCategory(selectedCategory).recolourable);
    itemPager.setGroup(selectedCategory);
    itemPager.layout();
}

void MakeupView::panelTouch() {
    // 1. The category panel's arrows.
    switch (categoryPager.hitArrow(touchPoint)) {
    case ItemPager::Arrow::Next:
        TapButton();
        TapEffect(bottomNextArrow);
        categoryPager.setPage(categoryPager.page() + 1);
        BPNextPreviousManage();
        break;
    case ItemPager::Arrow::Previous:
        TapItem();
        TapEffect(bottomPreviousArrow);
        categoryPager.setPage(categoryPager.page() - 1);
        BPNextPreviousManage();
        break;
    case ItemPager::Arrow::None:
        break;
    }
    // 2. The category icons (a page just turned has its icons growing: they do not answer).
    if (const int category = categoryPager.hitItem(touchPoint)) {
        TapItem();
        selectedCategory = category;
        TapEffect(categoryIcon(category));
        itemPager.setPage(0);
        BottomPanelTouchManage();
    }
    // 3. The item panel, once a category was chosen.
    if (selectedCategory == 0) return;
    // 4. Its arrows.
    const ItemPager::Arrow arrow = itemPager.hitArrow(touchPoint);
    if (arrow != ItemPager::Arrow::None) {
        TapButton();
        TapEffect(arrow == ItemPager::Arrow::Next ? sideNextArrow : sidePreviousArrow);
        itemPager.setPage(itemPager.page() + (arrow == ItemPager::Arrow::Next ? 1 : -1));
        BottomPanelTouchManage();
    }
    // 5. Its items (still growing after a page or category change in this touch: no answer).
    if (const int n = itemPager.hitItem(touchPoint)) {
        TapItem();
        selectedItem = n;
        TapEffect(sidePanelItem(selectedCategory, n));
        ChangeCharacterItem();
    }
}
