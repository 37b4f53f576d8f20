// DressupView: the dress-up activity. The full-body girl stands in the middle; a column of six
// category icons (hair, dress, bag, earrings, necklace, shoes) waits at the left edge. Tapping an
// icon slides the column out and the item panel in, with that category's ten items a page at a
// time; tapping an item puts it on her, remembers it for the photo shoot and draws a sparkle
// trail over the part of her that changed. Once all six categories were used, a celebration
// plays and the next button grows in: it leads to the photo shoot.
#pragma once

#include <array>

#include "Character.h"
#include "CompletionTracker.h"
#include "ItemPager.h"
#include "SceneFrame.h"

class DressupView : public SceneFrame {
public:
    /// The categories, numbered as the column shows them from the top.
    enum Category { Hair = 1, Dress, Bag, Earrings, Necklace, Shoes };

    DressupView();
    ~DressupView() override;
    static engine::RefPtr<engine::Scene> createScene();

    /// The full-body girl.
    void CreateCharacter();
    /// Puts the chosen dress, jewellery, hair and face back on her.
    void InitMaintain();
    /// The column of category icons.
    void CreateBottomPanel();
    /// The item panel, off the screen, with all sixty items at scale 0.
    void CreateSidePanel();
    /// Opens the item panel if it is not open yet and lays out page sidePanelPage of
    /// selectedCategory.
    void BottomPanelTouchManage();
    /// Puts item selectedItem of selectedCategory on her, remembers it, draws the trail and,
    /// for the sixth category used, celebrates.
    void ChangeCharacterItem();
    /// The sparkle trail along the part of her that selectedCategory changes.
    void ToolCompletionParticlePos();

    int getSelectedCategory() const { return selectedCategory; }
    int getSelectedItem() const { return selectedItem; }
    int getSidePanelPage() const { return sidePanelPage; }
    int getPageFirstItem() const { return pageFirstItem; }
    int getPageLastItem() const { return pageLastItem; }
    bool isCategoryUsed(int category) const { return completion.isUsed(category); }
    bool isCompletionShown() const { return completion.isCelebrated(); }
    const Character& getCharacter() const { return character; }
    engine::Layer* getBottomPanel() const { return bottomPanel; }
    engine::Layer* getSidePanel() const { return sidePanel; }
    /// Icon of `category` (1 to 6).
    engine::Sprite* categoryIcon(int category) const;
    /// Item `n` (1 to 10) of `category` (1 to 6) in the item panel.
    engine::Sprite* sidePanelItem(int category, int n) const;
    engine::Sprite* getSideNextArrow() const { return sideNextArrow; }
    engine::Sprite* getSidePreviousArrow() const { return sidePreviousArrow; }
    engine::Sprite* getSideCloseButton() const { return sideCloseButton; }

protected:
    bool buildContent() override;
    void handleTouchBegan() override;

private:
    void bottomPanelTouch();
    void sidePanelTouch();
    /// Both panels swing, `bottomTo` and `sideTo`, each with "object in.mp3" as it starts.
    void movePanels(engine::Vec2 bottomTo, engine::Vec2 sideTo, float seconds, float period);

    int categoryCount = 0;
    int itemsPerCategory = 0;
    int selectedCategory = 0;
    int selectedItem = 0;
    int sidePanelPage = 0;
    int pageFirstItem = 0;
    int pageLastItem = 0;
    CompletionTracker completion;

    Character character;

    engine::Layer* bottomPanel = nullptr;
    engine::Sprite* mainPanelSprite = nullptr;
    std::array<engine::Sprite*, 6> categoryIcons{};

    engine::Layer* sidePanel = nullptr;
    engine::Sprite* sidePanelBackground = nullptr;
    // The sixty items, one group per category.
    ItemPager sidePanelItems;
    engine::Sprite* sideNextArrow = nullptr;
    engine::Sprite* sidePreviousArrow = nullptr;
    engine::Sprite* sideCloseButton = nullptr;
};
