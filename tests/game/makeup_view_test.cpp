// The makeup scene: its two panels, items put on the girl, the hue slider, the sparkle trail
// and its 0.9 s rule, the completion and the next button, the back key, a second visit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "MakeupView.h"
#include "SpriteWithHue.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/slider.h"
#include "harness.h"

using namespace engine;

namespace {

// Nine categories, two a page, make pages 0 to 4 with the ninth alone on the last; eleven items,
// three a page, make pages 0 to 3 with two on the last.
constexpr int kCategories = 9;
constexpr int kItems = 11;
// The slider's track is 400 points long.
constexpr float kTrackLength = 400;

// The helpers drive the scene by taps and drags, as a player would. The paging ones also wait out
// the animations they start, because arrows, icons and items ignore taps while they move. Tests
// about those waits tap the nodes directly.
class MakeupViewTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addSound("object in.mp3");
        addPackAsset("ToolCompletion.plist");
        addPackAsset("particle_spark.png");
        for (const char* button :
             {"setting_Menu.png", "setting_next.png", "Setting_Camera.png", "video ads.png"})
            addPicture(button, 96, 96);
        addPicture("Panel_next.png", 72, 72);
        for (int c = 1; c <= kCategories; ++c) {
            addPicture(numbered("MV_panel_tools_%d.png", c), 120, 100);
            for (int n = 1; n <= kItems; ++n)
                addPicture("MV_panelItem_" + std::to_string(c) + "_" + std::to_string(n) + ".png", 100, 100);
        }
        // Both long slider pictures take their width from kTrackLength, so that sliderPoint's
        // mapping of a value to a place on the track holds.
        addPicture("Untitled.png", static_cast<int>(kTrackLength), 36);
        addPicture("Sliderbutton copy.png", static_cast<int>(kTrackLength), 36);
        addPicture("Sliderbutton.png", 60, 60);
    }

    // The scene, listening.
    MakeupView* open() {
        Director::getInstance()->runWithScene(MakeupView::createScene());
        advance(1.05);
        return view();
    }
    MakeupView* view() const { return dynamic_cast<MakeupView*>(runningScreen()); }
    // Looks up the running scene on each call, so after freshDirector and open it gives the new
    // girl. The reference must not be kept across a change of scene.
    const Character& girl() const { return view()->getCharacter(); }

    // Pages the category panel to `category`'s page and taps its icon; waits for the item
    // panel and the items to come in.
    void chooseCategory(int category) {
        // Integer division: categories 1 and 2 give page 0, 7 and 8 give page 3, and 9 gives page
        // 4.
        const int page = (category - 1) / 2;
        // One page a tap, in either direction. The loop ends only if its taps count, so the wait
        // of 0.45 s inside it is needed: the arrow refuses a tap while it is still in its
        // feedback.
        while (view()->getBottomPanelPage() != page) {
            tapNode(page > view()->getBottomPanelPage() ? view()->getBottomNextArrow()
                                                        : view()->getBottomPreviousArrow());
            advance(0.45); // the arrow's feedback and the icons' growth
        }
        tapNode(view()->categoryIcon(category));
        advance(1.05);
    }
    // Pages the item panel to item n and waits for the page to grow in.
    void showItem(int n) {
        // Items 1 to 3 give page 0, item 4 page 1, item 10 page 3. An item on the page already
        // shown needs no waiting, which the tests of the 0.9 s rule count on.
        const int page = (n - 1) / 3;
        while (view()->getSidePanelPage() != page) {
            tapNode(page > view()->getSidePanelPage() ? view()->getSideNextArrow()
                                                      : view()->getSidePreviousArrow());
            advance(0.85);
        }
    }
    void tapItem(int n) {
        showItem(n);
        tapNode(view()->sidePanelItem(view()->getSelectedCategory(), n));
    }
    // The shown icons' categories and the shown items' numbers (their scale above 0).
    std::vector<int> shownIcons() const {
        std::vector<int> shown;
        for (int c = 1; c <= kCategories; ++c) {
            if (view()->categoryIcon(c)->getScaleX() > 0) shown.push_back(c);
        }
        return shown;
    }
    std::vector<std::string> shownItems() const {
        std::vector<std::string> shown;
        for (int c = 1; c <= kCategories; ++c) {
            for (int n = 1; n <= kItems; ++n) {
                if (view()->sidePanelItem(c, n)->getScaleX() > 0)
                    shown.push_back(std::to_string(c) + "." + std::to_string(n));
            }
        }
        return shown;
    }
    // The point of the upright slider that stands for `value` (0.2 at the top, 1.0 at the bottom).
    Vec2 sliderPoint(float value) const {
        Slider* slider = view()->getHueSlider();
        // The values span 0.2 to 1.0, a range of 0.8: the value 0.6 gives 0.4 / 0.8 * 400 = 200,
        // the middle of the track. The point is taken along the slider's own x axis, and
        // convertToWorldSpace turns it to where the upright slider shows it.
        const float x = (value - 0.2f) / 0.8f * kTrackLength;
        return slider->convertToWorldSpace({x, slider->getContentSize().height / 2});
    }
    void dragSlider(float from, float to) { drag(sliderPoint(from), sliderPoint(to), 0.3f); }
    // Unlike effectsPlayed, this count is not reset by clearTrace, so a test has to count on from
    // the trails flown before.
    size_t trails() const { return particlesFrom("ToolCompletion.plist"); }
};

// `selection` points at the global that remembers the chosen item, and `pattern` gives the layer's
// picture for an item number. `slider` says whether the category shows the hue slider, `itemScale`
// the size its items grow to.
struct CategoryCase {
    int category;
    const char* name;
    Look look;
    int* selection;
    const char* pattern;
    bool slider;
    float itemScale;
};

const CategoryCase kCategoryCases[] = {
    {1, "hair", Look::Hair, &WhichHairTouch, "MV_Hair%d.png", true, 1.0f},
    {2, "blush", Look::Blush, &WhichBlushTouch, "MV_Blush%d.png", false, 1.0f},
    {3, "eye shadow", Look::EyeShadow, &WhichEyeShadowTouch, "MV_EyeShadow%d.png", false, 1.0f},
    {4, "eyeballs", Look::Eyeballs, &WhichEyeBallTouch, "MV_EyeballUsed%d.png", false, 1.0f},
    {5, "eyebrows", Look::Eyebrows, &WhichEyeBrowTouch, "MV_Eyebrow%d.png", false, 1.0f},
    {6, "eye lashes", Look::EyeLashes, &WhichEyeLashTouch, "MV_EyeLash%d.png", false, 1.0f},
    {7, "necklace", Look::Necklace, &WhichNecklaceTouch, "MV_Necklace%d.png", true, 1.0f},
    {8, "earrings", Look::Earrings, &WhichEaringTouch, "MV_Earing%d.png", true, 1.0f},
    {9, "lips", Look::Lips, &WhichLipstickTouch, "MV_Lips%d.png", false, 0.9f},
};

} // namespace

// --- Opening --------------------------------------------------------------------------------

TEST_F(MakeupViewTest, OpensOnTheFirstCategoryPageWithNothingChosenAndListensAfterOneSecond) {
    Director::getInstance()->runWithScene(MakeupView::createScene());
    advance(0.9);
    MakeupView* makeup = view();
    ASSERT_NE(makeup, nullptr);
    // The test does not set this: entering the scene does, and level selection picks its starting
    // page from it on the way back.
    EXPECT_EQ(whichLevel, 2);
    EXPECT_EQ(shownIcons(), (std::vector<int>{1, 2}));
    EXPECT_EQ(makeup->getSidePanel()->getPosition(), (Vec2{1300, 0}));
    EXPECT_FALSE(makeup->getHueSlider()->isVisible());
    EXPECT_FLOAT_EQ(makeup->getHueSlider()->getValue(), 0.2f);
    EXPECT_EQ(makeup->getBottomPreviousArrow()->getOpacity(), 150);
    EXPECT_EQ(makeup->getBottomNextArrow()->getOpacity(), 255);
    Sprite* next = makeup->topBarButton(TopBarButton::Next);
    EXPECT_EQ(next->getOpacity(), 0);
    EXPECT_GT(next->getNumberOfRunningActions(), 0u) << "pulsing while transparent";

    tapNode(makeup->categoryIcon(1));
    backKey();
    EXPECT_EQ(makeup->getSelectedCategory(), 0) << "not listening yet";
    advance(0.2);
    tapNode(makeup->categoryIcon(1));
    EXPECT_EQ(makeup->getSelectedCategory(), 1);
}

// --- The category panel ---------------------------------------------------------------------

TEST_F(MakeupViewTest, CategoryPagesGoTwoAtATimeToTheLipsAloneAndBackWithTheirSounds) {
    MakeupView* makeup = open();
    struct Step {
        const char* what;
        Sprite* arrow;
        const char* sound;
        std::vector<int> shown;
        int previousOpacity, nextOpacity;
    };
    Sprite* next = makeup->getBottomNextArrow();
    Sprite* previous = makeup->getBottomPreviousArrow();
    // The steps build on each other: each starts from the page the one before left. A null sound
    // means that the tap plays no effect at all. Going on plays TapButton.mp3, going back
    // TapItem.mp3.
    const Step steps[] = {
        {"previous, dimmed on page 0", previous, nullptr, {1, 2}, 150, 255},
        {"next", next, "TapButton.mp3", {3, 4}, 255, 255},
        {"next", next, "TapButton.mp3", {5, 6}, 255, 255},
        {"next", next, "TapButton.mp3", {7, 8}, 255, 255},
        {"next", next, "TapButton.mp3", {9}, 255, 150},
        {"next, dimmed on the lips' page", next, nullptr, {9}, 255, 150},
        {"previous", previous, "TapItem.mp3", {7, 8}, 255, 255},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        clearTrace();
        tapNode(s.arrow);
        EXPECT_EQ(traceOf("sfx").size(), s.sound ? 1u : 0u);
        if (s.sound) {
            EXPECT_EQ(effectsPlayed(s.sound), 1u);
        }
        EXPECT_EQ(shownIcons(), s.shown);
        EXPECT_EQ(previous->getOpacity(), s.previousOpacity);
        EXPECT_EQ(next->getOpacity(), s.nextOpacity);
        advance(0.45);
    }
    EXPECT_EQ(makeup->getSelectedCategory(), 0) << "paging chooses nothing";
    EXPECT_EQ(makeup->getSidePanel()->getPositionX(), 1300);
}

TEST_F(MakeupViewTest, IconsAndArrowsIgnoreTapsWhileTheyStillMove) {
    MakeupView* makeup = open();
    Sprite* next = makeup->getBottomNextArrow();
    tapNode(next);
    advance(0.1);
    tapNode(makeup->categoryIcon(3)); // still growing in
    tapNode(next);                    // still in its tap feedback
    EXPECT_EQ(makeup->getSelectedCategory(), 0);
    EXPECT_EQ(makeup->getBottomPanelPage(), 1);
    // Both taps were refused 0.1 s after the page turn; 0.35 s more makes 0.45 s, by which time
    // the icon is at rest and answers.
    advance(0.35);
    tapNode(makeup->categoryIcon(3));
    EXPECT_EQ(makeup->getSelectedCategory(), 3);
}

// --- The item panel -------------------------------------------------------------------------

TEST_F(MakeupViewTest, OnlyTheFirstCategoryChoiceSlidesTheItemPanelInWithItsSoundAndHoldsTouchesOff) {
    MakeupView* makeup = open();
    clearTrace();
    tapNode(makeup->categoryIcon(2));
    EXPECT_EQ(makeup->getSelectedCategory(), 2);
    advance(0.5);
    EXPECT_GT(makeup->getSidePanel()->getPositionX(), 0) << "on its way in";
    tapNode(makeup->categoryIcon(1));
    EXPECT_EQ(makeup->getSelectedCategory(), 2) << "touches wait for the panel";
    // Touches come back with the first frame after the hold; the panel is in by then.
    while (!makeup->getTouchListener()->isEnabled())
        frame();
    tapNode(makeup->categoryIcon(1));
    EXPECT_EQ(makeup->getSelectedCategory(), 1);
    EXPECT_EQ(makeup->getSidePanel()->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(makeup->getSidePanel()->getNumberOfRunningActions(), 0u);
    advance(1.0);
    EXPECT_EQ(effectsPlayed("object in.mp3"), 1u);
    EXPECT_EQ(shownItems(), (std::vector<std::string>{"1.1", "1.2", "1.3"}));
}

TEST_F(MakeupViewTest, TheBackKeyWorksWhileTheItemPanelHoldsTouchesOff) {
    MakeupView* makeup = open();
    tapNode(makeup->categoryIcon(1));
    advance(0.3);
    EXPECT_FALSE(makeup->getTouchListener()->isEnabled());
    backKey();
    // Only the touch listener is held off, so the key still counts. Leaving takes 2.0 s from the
    // press, hence the limit of 2.5 s.
    EXPECT_GT(untilScreens(2, 2.5), 0);
    ASSERT_EQ(startedScreens().size(), 2u);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
}

TEST_F(MakeupViewTest, EachCategoryShowsItsItemsThreeAPageAtItsSizeAndTheSliderOnlyForHairAndJewels) {
    MakeupView* makeup = open();
    for (const CategoryCase& c : kCategoryCases) {
        SCOPED_TRACE(c.name);
        chooseCategory(c.category);
        const std::string n = std::to_string(c.category) + ".";
        EXPECT_EQ(makeup->getHueSlider()->isVisible(), c.slider);
        struct Page {
            std::vector<std::string> shown;
            int previousOpacity, nextOpacity;
        };
        const Page pages[] = {{{n + "1", n + "2", n + "3"}, 150, 255},
                              {{n + "4", n + "5", n + "6"}, 255, 255},
                              {{n + "7", n + "8", n + "9"}, 255, 255},
                              {{n + "10", n + "11"}, 255, 150}};
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p);
            // The first item of each page: p from 0 to 3 gives items 1, 4, 7 and 10, so each round
            // turns at most one page.
            showItem(3 * p + 1);
            EXPECT_EQ(shownItems(), pages[p].shown);
            EXPECT_EQ(makeup->getSidePreviousArrow()->getOpacity(), pages[p].previousOpacity);
            EXPECT_EQ(makeup->getSideNextArrow()->getOpacity(), pages[p].nextOpacity);
            EXPECT_FLOAT_EQ(makeup->sidePanelItem(c.category, 3 * p + 1)->getScaleX(), c.itemScale);
        }
        // Drops the paging sounds so far, so that the dimmed arrow's silence and the previous
        // arrow's one sound can be counted. Going back plays TapButton.mp3 here, while the
        // category panel plays TapItem.mp3 for it.
        clearTrace();
        tapNode(makeup->getSideNextArrow()); // dimmed on the last page
        EXPECT_EQ(makeup->getSidePanelPage(), 3);
        EXPECT_TRUE(traceOf("sfx").empty());
        tapNode(makeup->getSidePreviousArrow());
        EXPECT_EQ(effectsPlayed("TapButton.mp3"), 1u);
        EXPECT_EQ(makeup->getSidePanelPage(), 2);
    }
    EXPECT_EQ(effectsPlayed("object in.mp3"), 0u) << "cleared after the first category";
}

TEST_F(MakeupViewTest, ChoosingACategoryStartsItsItemsAtTheFirstPage) {
    MakeupView* makeup = open();
    chooseCategory(1);
    showItem(10);
    chooseCategory(2);
    EXPECT_EQ(makeup->getSidePanelPage(), 0);
    EXPECT_EQ(shownItems(), (std::vector<std::string>{"2.1", "2.2", "2.3"}));
    EXPECT_EQ(makeup->getBottomPanelPage(), 0) << "the category panel pages on its own";
}

TEST_F(MakeupViewTest, AnItemStillGrowingIgnoresATap) {
    MakeupView* makeup = open();
    chooseCategory(9);
    tapNode(makeup->getSideNextArrow());
    // Half a second is too short for the growth, 0.85 s is enough. The refused tap leaves both the
    // scene's selection and the global at 0.
    advance(0.5);
    tapNode(makeup->sidePanelItem(9, 4));
    EXPECT_EQ(makeup->getSelectedItem(), 0);
    EXPECT_EQ(WhichLipstickTouch, 0);
    advance(0.35);
    tapNode(makeup->sidePanelItem(9, 4));
    EXPECT_EQ(makeup->getSelectedItem(), 4);
    EXPECT_EQ(WhichLipstickTouch, 4);
}

// --- Putting items on -----------------------------------------------------------------------

TEST_F(MakeupViewTest, AnItemShowsItsLayerWithItsPictureRemembersItAndSparklesAlongIt) {
    MakeupView* makeup = open();
    // One item for each category, in category order: the earrings, category 8, get items[7], which
    // is 10. The numbers all differ, so a choice stored under the wrong category shows, and they
    // include both ends, 1 and 11.
    const int items[] = {2, 11, 5, 7, 1, 9, 4, 10, 6};
    size_t trailsSoFar = 0;
    for (const CategoryCase& c : kCategoryCases) {
        SCOPED_TRACE(c.name);
        chooseCategory(c.category);
        const int n = items[c.category - 1];
        clearTrace();
        // tapItem may page first, but paging plays TapButton.mp3, so the one TapItem.mp3 is the
        // item's. chooseCategory has waited more than 0.9 s since the item before, so each item
        // gets its trail.
        tapItem(n);
        Sprite* layer = girl().layer(c.look);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(layer->getPictureName(), numbered(c.pattern, n));
        EXPECT_EQ(*c.selection, n);
        EXPECT_TRUE(makeup->isCategoryUsed(c.category));
        EXPECT_EQ(effectsPlayed("TapItem.mp3"), 1u);
        EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
        EXPECT_EQ(trails(), ++trailsSoFar);
    }
    // Every trail's system stays in the scene, stopped once its path is flown.
    advance(2.0);
    size_t stopped = 0;
    for (Node* child : makeup->getChildren()) {
        // The ninth category also sets off PhaseCompleteParticle.plist, so the trails are told
        // apart by their file. A stopped system is still a child of the scene, with isActive
        // false.
        if (auto* p = dynamic_cast<ParticleSystem*>(child); p && p->getFileName() == "ToolCompletion.plist")
            stopped += p->isActive() ? 0 : 1;
    }
    EXPECT_EQ(stopped, trailsSoFar);
}

TEST_F(MakeupViewTest, TheTrailFliesThePathOfTheCategory) {
    MakeupView* makeup = open();
    chooseCategory(9);
    tapItem(1);
    ParticleSystem* trail = nullptr;
    for (Node* child : makeup->getChildren()) {
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) trail = p;
    }
    ASSERT_NE(trail, nullptr);
    advance(1.6);
    EXPECT_EQ(trail->getPosition(), (Vec2{446, 442})) << "the lips' last point";
    EXPECT_FALSE(trail->isActive());
}

TEST_F(MakeupViewTest, TwoItemsWithinPointNineSecondsBothGoOnButOnlyTheFirstSparkles) {
    MakeupView* makeup = open();
    chooseCategory(2);
    clearTrace();
    tapItem(1);
    // Counted from the first item, the second at 0.1 s is worn without a trail and the third at
    // 0.95 s sparkles. That is only 0.85 s after the second, so an item without a trail does not
    // start the 0.9 s again. All three lie on page 0, so no paging time gets in between.
    advance(0.1);
    tapItem(2);
    EXPECT_EQ(WhichBlushTouch, 2);
    EXPECT_EQ(girl().blushSprite->getPictureName(), "MV_Blush2.png");
    EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
    EXPECT_EQ(trails(), 1u);
    advance(0.85);
    tapItem(3);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 2u) << "0.9 s after the first trail";
    EXPECT_EQ(trails(), 2u);
    // The same rule holds for an item already worn: 0.5 s after its trail there is none, at 1.0 s
    // there is one more.
    advance(0.5);
    tapItem(3); // the item already worn, once more
    EXPECT_EQ(WhichBlushTouch, 3);
    EXPECT_EQ(trails(), 2u);
    advance(0.5);
    tapItem(3);
    EXPECT_EQ(trails(), 3u);
    EXPECT_EQ(makeup->getSelectedItem(), 3);
}

// --- The hue slider -------------------------------------------------------------------------

TEST_F(MakeupViewTest, ChoosingHairOrJewelsResetsOnlyThatHueAndTheSliderToTheFirstHue) {
    struct Case {
        int category;
        Look look;
        float* hue;
    };
    const Case cases[] = {{1, Look::Hair, &HueHairColor},
                          {7, Look::Necklace, &HueNecklaceColor},
                          {8, Look::Earrings, &HueEaringColor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << c.category);
        freshDirector(768, 1024);
        // 0.5 differs from the reset value 0.2 and from the dragged 0.8, so a hue changed by
        // mistake stands out.
        HueHairColor = HueNecklaceColor = HueEaringColor = 0.5f;
        MakeupView* makeup = open();
        chooseCategory(c.category);
        dragSlider(0.2f, 0.8f);
        EXPECT_NEAR(makeup->getHueSlider()->getValue(), 0.8f, 0.01f);
        EXPECT_NEAR(*c.hue, 0.8f, 0.01f);
        EXPECT_NEAR(girl().hueLayer(c.look)->getHue(), 0.8f, 0.01f);
        advance(0.5);
        tapItem(4);
        EXPECT_FLOAT_EQ(makeup->getHueSlider()->getValue(), 0.2f);
        EXPECT_FLOAT_EQ(*c.hue, 0.2f);
        EXPECT_FLOAT_EQ(girl().hueLayer(c.look)->getHue(), 0.2f);
        int others = 0;
        for (float* hue : {&HueHairColor, &HueNecklaceColor, &HueEaringColor}) {
            if (hue == c.hue) continue;
            EXPECT_FLOAT_EQ(*hue, 0.5f);
            ++others;
        }
        EXPECT_EQ(others, 2);
    }
}

TEST_F(MakeupViewTest, TheSliderKeepsItsValueAcrossCategoriesAndRecoloursOnlyTheSelectedLook) {
    MakeupView* makeup = open();
    chooseCategory(1);
    dragSlider(0.2f, 0.6f);
    EXPECT_NEAR(HueHairColor, 0.6f, 0.01f);
    chooseCategory(7);
    EXPECT_TRUE(makeup->getHueSlider()->isVisible());
    // Choosing a category neither moves the slider nor passes its value to the new look: the
    // necklace stays at 0.0 until the slider is dragged. It is choosing an item that resets the
    // slider to 0.2.
    EXPECT_NEAR(makeup->getHueSlider()->getValue(), 0.6f, 0.01f) << "still the hair's value";
    EXPECT_FLOAT_EQ(HueNecklaceColor, 0.0f);
    // The necklace is still hidden: the slider recolours an invisible layer.
    dragSlider(0.6f, 1.0f);
    EXPECT_FALSE(girl().necklaceSprite->isVisible());
    EXPECT_FLOAT_EQ(HueNecklaceColor, 1.0f);
    EXPECT_FLOAT_EQ(girl().necklaceSprite->getHue(), 1.0f);
    EXPECT_NEAR(HueHairColor, 0.6f, 0.01f);
    EXPECT_NEAR(girl().hairSprite->getHue(), 0.6f, 0.01f);

    // The blush hides the slider: a drag on its place changes nothing.
    chooseCategory(2);
    EXPECT_FALSE(makeup->getHueSlider()->isVisible());
    // The hidden slider still has its place, so the drag can be aimed at it. The unchanged value
    // shows that it takes no touches while hidden.
    dragSlider(1.0f, 0.3f);
    EXPECT_FLOAT_EQ(makeup->getHueSlider()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(HueNecklaceColor, 1.0f);
}

// --- The completion -------------------------------------------------------------------------

TEST_F(MakeupViewTest, NineDifferentCategoriesCelebrateOnceEvenWhenTheLastTrailIsHeldBack) {
    MakeupView* makeup = open();
    Sprite* next = makeup->topBarButton(TopBarButton::Next);
    // Eight of the nine categories. The earrings, 8, are left for later, and the necklace, 7,
    // comes last so that the page with both icons is up when the test goes on.
    for (int c : {1, 2, 3, 4, 5, 6, 9, 7}) {
        chooseCategory(c);
        tapItem(1);
        advance(0.45);
        tapItem(2); // the same category again counts once
    }
    EXPECT_FALSE(makeup->isCompletionShown());
    tapNode(next);
    advance(2.0);
    EXPECT_EQ(startedScreens().size(), 1u) << "transparent: the next button does nothing";
    EXPECT_EQ(host().count("ShowFullScreenAd"), 0u);

    // A necklace, then at once the earrings beside it on the page, the ninth category, while
    // the necklace's trail still holds the background.
    tapItem(3);
    // chooseCategory will not do here: its wait of 1.05 s would outlast the necklace's 0.9 s. Icon
    // 8 is already on the page, and 0.8 s is enough for the items to grow yet short enough for the
    // trail to be held back.
    tapNode(makeup->categoryIcon(8));
    advance(0.8); // the earrings have grown in
    clearTrace();
    tapItem(1);
    EXPECT_EQ(WhichEaringTouch, 1);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 0u) << "held back by the necklace's trail";
    EXPECT_TRUE(makeup->isCompletionShown());
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_EQ(particlesFrom("PhaseCompleteParticle.plist"), 1u);
    EXPECT_EQ(next->getOpacity(), 255);
    advance(1.0);
    tapItem(3);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u) << "once a visit";

    advance(0.5);
    tapNode(next);
    EXPECT_EQ(host().count("ShowFullScreenAd"), 1u);
    EXPECT_GT(untilScreens(2, 2.0), 0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::Dressup);
}

// --- The back key ---------------------------------------------------------------------------

TEST_F(MakeupViewTest, TheBackKeyWaitsForTheTrailsGapThenLeavesOnceWithoutATransition) {
    MakeupView* makeup = open();
    chooseCategory(9);
    tapItem(2);
    advance(0.5);
    // Pressed 0.5 s after the item, the key is dropped, not kept: 2.5 s later, more than the 2.0 s
    // that leaving takes, no other screen has started.
    backKey(); // the background still holds the trail's 0.9 s
    advance(2.5);
    EXPECT_EQ(startedScreens().size(), 1u);
    const double pressed = now();
    backKey();
    advance(0.5);
    // A second press that counted would delay the start or bring a third screen. The start comes
    // 2.0 s after the first press, and 3.0 s later there are still two screens.
    backKey(); // busy with the first press's 2.0 s
    EXPECT_GT(untilScreens(2, 3.0), 0);
    EXPECT_NEAR(startedScreens()[1].time - pressed, 2.0, 0.05) << "no fade";
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
    advance(3.0);
    EXPECT_EQ(startedScreens().size(), 2u);
    (void)makeup;
}

// --- A second visit -------------------------------------------------------------------------

TEST_F(MakeupViewTest, ASecondVisitShowsTheChoicesOnAFreshSceneWithTheirHues) {
    {
        open();
        chooseCategory(1);
        // The item goes on before the drag, since choosing a hair item sets the hue back to 0.2;
        // the other way round the 0.7 would be lost.
        tapItem(5);
        advance(0.5);
        dragSlider(0.2f, 0.7f);
        chooseCategory(8);
        tapItem(3);
        chooseCategory(9);
        tapItem(6);
    }
    const float hairHue = HueHairColor;
    EXPECT_NEAR(hairHue, 0.7f, 0.01f);
    // Ends the first scene, while the globals with the items and hues live on; the second visit
    // dresses the girl from them.
    freshDirector(768, 1024);
    MakeupView* makeup = open();
    EXPECT_EQ(girl().hairSprite->getPictureName(), "MV_Hair5.png");
    EXPECT_FLOAT_EQ(girl().hairSprite->getHue(), hairHue);
    EXPECT_TRUE(girl().earingSprite->isVisible());
    EXPECT_EQ(girl().earingSprite->getPictureName(), "MV_Earing3.png");
    EXPECT_FLOAT_EQ(girl().earingSprite->getHue(), 0.2f);
    EXPECT_EQ(girl().lipsSprite->getPictureName(), "MV_Lips6.png");
    EXPECT_FALSE(girl().necklaceSprite->isVisible());

    // What belongs to the visit itself starts anew: no category is selected or used, the item
    // panel is out, the next button is transparent and the slider is at 0.2 although the hair is
    // at 0.7.
    EXPECT_EQ(makeup->getSelectedCategory(), 0);
    EXPECT_EQ(shownIcons(), (std::vector<int>{1, 2}));
    EXPECT_EQ(makeup->getSidePanel()->getPositionX(), 1300);
    EXPECT_EQ(makeup->topBarButton(TopBarButton::Next)->getOpacity(), 0);
    EXPECT_FALSE(makeup->isCategoryUsed(1));
    EXPECT_FLOAT_EQ(makeup->getHueSlider()->getValue(), 0.2f);
    // The slider's first move recolours the selected kind to its new value.
    chooseCategory(1);
    dragSlider(0.2f, 0.4f);
    EXPECT_NEAR(HueHairColor, 0.4f, 0.01f);
}

TEST_F(MakeupViewTest, HairRecolouredWithoutAHairItemIsRecolouredForThisVisitOnly) {
    open();
    chooseCategory(1);
    dragSlider(0.2f, 0.9f);
    EXPECT_NEAR(girl().hairSprite->getHue(), 0.9f, 0.01f);
    freshDirector(768, 1024);
    open();
    // No hair item was chosen, so the remembered number is 0 and the hair comes back as
    // MV_Hair0.png with hue 0, whatever the slider had set.
    EXPECT_EQ(WhichHairTouch, 0);
    EXPECT_EQ(girl().hairSprite->getPictureName(), "MV_Hair0.png");
    EXPECT_FLOAT_EQ(girl().hairSprite->getHue(), 0.0f);
}
