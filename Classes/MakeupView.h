// MakeupView: the makeup activity. The girl, head and shoulders, is made up in nine categories
// (hair, blush, eye shadow, eyeballs, eyebrows, eye lashes, necklace, earrings, lips) of eleven
// items each. The category panel along the bottom shows the category icons two at a time; a
// category's items come in on the item panel at the right, three at a time. An item goes on the
// girl at once, is remembered in the game-wide selection values and gets a sparkle trail along
// the part of her that changed. The hue slider recolours the hair, necklace or earrings. Once
// every category was used the phase celebration plays and the next button (to dress-up) lights
// up; the menu button and the back key go back to level selection.
//
// The scene's background is its busy marker: a sparkle trail gives it a 0.9 s delay (no new
// trail meanwhile), the back key a 2.0 s one (no second back key meanwhile).
#pragma once

#include "Character.h"
#include "CompletionTracker.h"
#include "ItemPager.h"
#include "MakeupCategories.h"
#include "SceneFrame.h"

namespace engine {
class Slider;
} // namespace engine

class MakeupView : public SceneFrame {
public:
    MakeupView() : SceneFrame(SceneKind::Makeup) {}
    static engine::RefPtr<engine::Scene> createScene();

    /// The head-and-shoulders girl.
    void CreateCharacter();
    /// Puts the chosen makeup, hair and jewellery back on her, recoloured as they were.
    void InitMaintain();
    /// The category panel along the bottom edge, on its first page.
    void CreateBottomPanel();
    /// The item panel, off the screen at the right until the first category is chosen.
    void CreateSidePanel();
    /// Lays out page bottomPanelPage of the category panel.
    void BPNextPreviousManage();
    /// Slides the item panel in the first time, shows the hue slider for the recolourable
    /// categories, and lays out page sidePanelPage of the selected category's items.
    void BottomPanelTouchManage();
    /// Puts item selectedItem of selectedCategory on the girl, then the sparkle trail and,
    /// for the ninth category used, the completion.
    void ChangeCharacterItem();
    /// The sparkle trail along the part of her that selectedCategory changes.
    void ToolCompletionParticlePos();
    /// The hue slider moved (or was set): the selected recolourable look takes its value.
    void valueChangedCallback(engine::Slider* sender);

    // What the scene shows, for the tests.
    int getSelectedCategory() const { return selectedCategory; }
    int getSelectedItem() const { return selectedItem; }
    int getBottomPanelPage() const { return categoryPager.page(); }
    int getSidePanelPage() const { return itemPager.page(); }
    bool isCategoryUsed(int category) const { return completion.isUsed(category); }
    bool isCompletionShown() const { return completion.isCelebrated(); }
    const Character& getCharacter() const { return character; }
    engine::Slider* getHueSlider() const { return hueSlider; }
    engine::Layer* getSidePanel() const { return sidePanel; }
    /// The icon of `category` (1 to 9) and item n (1 to 11) of it.
    engine::Sprite* categoryIcon(int category) const { return categoryPager.item(1, category); }
    engine::Sprite* sidePanelItem(int category, int n) const { return itemPager.item(category, n); }
    engine::Sprite* getBottomNextArrow() const { return bottomNextArrow; }
    engine::Sprite* getBottomPreviousArrow() const { return bottomPreviousArrow; }
    engine::Sprite* getSideNextArrow() const { return sideNextArrow; }
    engine::Sprite* getSidePreviousArrow() const { return sidePreviousArrow; }

protected:
    bool buildContent() override;
    void handleTouchBegan() override;

private:
    void createHueSlider();
    /// The panels' share of a touch: category arrows, icons, then item arrows and items.
    void panelTouch();

    int categoryCount = 0;
    int itemsPerCategory = 0;
    /// The category whose items are (or were last) shown: 0 before the first choice.
    int selectedCategory = 0;
    /// The item last tapped, 1 to 11.
    int selectedItem = 0;
    CompletionTracker completion{kCategoryCount};
    Character character;

    // The category panel: the icons page two at a time, bottomPanelPage is the pager's page.
    engine::Sprite* bottomPanelSprite = nullptr;
    engine::Sprite* bottomNextArrow = nullptr;
    engine::Sprite* bottomPreviousArrow = nullptr;
    ItemPager categoryPager;

    // The item panel: one group of items per category, three a page; sidePanelPage is the
    // pager's page.
    engine::Layer* sidePanel = nullptr;
    engine::Sprite* sidePanelBackground = nullptr;
    engine::Sprite* sideNextArrow = nullptr;
    engine::Sprite* sidePreviousArrow = nullptr;
    ItemPager itemPager;

    engine::Slider* hueSlider = nullptr;
};
