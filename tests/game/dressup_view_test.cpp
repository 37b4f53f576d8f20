// The dress-up scene: how it is built, its two panels and their pages, items put on the girl with
// their sparkle trails, the completion and the next button, and the back key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DressupView.h"
#include "GameGlobals.h"
#include "SpriteWithHue.h"
#include "TapTest.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

// Plays the dress-up scene through taps, the back key and passing game time, and checks pictures,
// positions, sounds, host calls and the Which... values along the way. open() starts the scene and
// waits until it listens. After that the order is choose(), toPage(), tapItem() and closePanel(),
// which wear() chains, because a panel answers just when it is in place and its items have grown.
// Categories count from 1 to 6 and items from 1 to 10, but pages count from 0. Loops that call
// freshDirector() open a new scene and take new node pointers from it.
constexpr int kCategories = 6;
constexpr int kItems = 10;

// Two dresses to a page make five pages of the ten items. Three to a page make four, with item 10
// alone on the last.
int perPage(int category) {
    return category == DressupView::Dress ? 2 : 3;
}

class DressupViewTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addSound("object in.mp3");
        // The particle descriptions and their textures are registered as pack assets, since the
        // sparkle trail and the completion effect are counted by file name in the tests.
        for (const char* file : {"ToolCompletion.plist", "particle_spark.png", "PhaseCompleteParticle.plist",
                                 "particle_star.png"})
            addPackAsset(file);
        // Pictures of the committed pack's sizes, so the touch areas are the real ones.
        addPicture("DV_PanelItem1.png", 80, 80);
        for (int i = 2; i <= kCategories; ++i)
            addPicture("DV_PanelItem" + std::to_string(i) + ".png", 80, 80);
        addPicture("DV_PanelNext.png", 72, 72);
        addPicture("Setting_Close.png", 64, 64);
        for (const char* button :
             {"setting_Menu.png", "setting_next.png", "Setting_Camera.png", "video ads.png"})
            addPicture(button, 96, 96);
        for (int n = 1; n <= kItems; ++n) {
            const std::string i = std::to_string(n);
            // These are the panel pictures of four categories. Dresses and shoes have no separate
            // panel picture and show the same file that is worn.
            for (const std::string& item :
                 {"MV_panelItem_1_" + i, "DV_PanelBag" + i, "MV_panelItem_8_" + i, "MV_panelItem_7_" + i})
                addPicture(item + ".png", 100, 100);
            // At the panel scale of 0.3 a dress covers 132 x 288, which is why it needs more room
            // than the 100 x 100 items.
            addPicture("DV_Dress" + i + ".png", 440, 960);
            addPicture("DV_Shoes" + i + ".png", 150, 140);
        }
        // Every launch lays the screen out for tall screens.
        isIphone5 = true;
    }

    // The scene, listening.
    DressupView* open() {
        Director::getInstance()->runWithScene(DressupView::createScene());
        // The scene ignores touches for its first two seconds; the extra 0.05 s puts the first tap
        // safely past that limit.
        advance(2.05);
        return view();
    }
    // Gives null when the running screen is of another kind, so the helpers that use it directly
    // need the dress-up scene to be running.
    DressupView* view() const { return dynamic_cast<DressupView*>(runningScreen()); }
    // A tap on a point of the scene layer.
    void tapAt(Vec2 layerPoint) {
        // tap() works in world coordinates. The point is taken as a place in the scene layer, so
        // it does not follow a panel that has slid away.
        const Vec2 p = view()->convertToWorldSpace(layerPoint);
        tap(p.x, p.y);
    }
    // The icon opens the item panel; once it is open and the page has grown, touches are back.
    void choose(int category) {
        tapNode(view()->categoryIcon(category));
        advance(1.05);
    }
    void closePanel() {
        tapNode(view()->getSideCloseButton());
        // Closing takes 0.5 s; after it the column is back in place and its icons answer again.
        advance(0.55);
    }
    // The next arrow until `page` is shown, each page grown.
    void toPage(int page) {
        // Goes forward only. The limit of five taps ends the loop when the arrow does not respond,
        // and is enough for the furthest page, which is 4.
        for (int taps = 0; taps < 5 && view()->getSidePanelPage() < page; ++taps) {
            tapNode(view()->getSideNextArrow());
            advance(0.85);
        }
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // caller's next steps still run.
        ASSERT_EQ(view()->getSidePanelPage(), page);
    }
    // Taps where the item stands without turning to its page first; callers bring the page up
    // themselves when the tap should count.
    void tapItem(int category, int n) { tapNode(view()->sidePanelItem(category, n)); }
    // Item n of the category put on her, its trail over, the column shown again.
    void wear(int category, int n) {
        choose(category);
        // Turns a 1-based item into a 0-based page: shoes 9 is (9 - 1) / 3 = page 2, and dress 7
        // is (7 - 1) / 2 = page 3.
        toPage((n - 1) / perPage(category));
        tapItem(category, n);
        // Longer than the sparkle delay, so the next item put on can draw a trail of its own.
        advance(1.0);
        closePanel();
    }
    // The items of every category on show (scale above 0), as "category:item".
    std::vector<std::string> shownItems() const {
        std::vector<std::string> shown;
        for (int c = 1; c <= kCategories; ++c) {
            for (int n = 1; n <= kItems; ++n) {
                // Items off the current page stay in the tree at scale 0. One that is still
                // growing already counts as shown.
                if (view()->sidePanelItem(c, n)->getScale() > 0)
                    shown.push_back(std::to_string(c) + ":" + std::to_string(n));
            }
        }
        return shown;
    }
    // The page debug lines since the trace was cleared.
    std::vector<std::string> pageLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines()) {
            // rfind() with position 0 tests whether the line starts with the text, without
            // searching the rest of it.
            if (line.rfind("SPNextPreviousCount", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    std::string lastPageLine() const {
        const std::vector<std::string> lines = pageLines();
        // Calling back() on an empty list is undefined, so no lines give an empty text, and the
        // caller's comparison then fails normally.
        return lines.empty() ? "" : lines.back();
    }
    Sprite* nextButton() const { return view()->topBarButton(TopBarButton::Next); }
};

// --- The scene ---------------------------------------------------------------------------------

TEST_F(DressupViewTest, BuildsBackgroundGirlPanelsThenTopBarAndDressesHerFromTheChoices) {
    // The choices are set before open() because the scene reads them while it is being built.
    WhichDressTouch = 3;
    WhichHairTouch = 5;
    HueHairColor = 0.7f;
    WhichEyeBrowTouch = 4;
    WhichShoesTouch = 4;
    WhichPurseTouch = 6;
    DressupView* dv = open();
    EXPECT_EQ(whichLevel, 3);
    EXPECT_EQ(traceOf("sfx-stop-all").size(), 1u);
    EXPECT_EQ(host().count("requestNewInterstitial"), 1u);

    std::vector<std::string> drawn;
    for (const Sprite* s : spritesInDrawingOrder(dv))
        drawn.push_back(s->getPictureName());
    // Stops the test on a short list, before the fixed index and the `end() - 8` below could reach
    // outside it.
    ASSERT_GE(drawn.size(), 80u);
    // Only the start of the name is compared, as either of two backgrounds can appear.
    EXPECT_EQ(drawn.front().rfind("DV_Bkg", 0), 0u);
    EXPECT_EQ(drawn[1], "DV_body.png");
    const std::vector<std::string> last(drawn.end() - 8, drawn.end());
    // The item panel's last pieces, then the top bar by its z-orders (the camera under the rest).
    EXPECT_EQ(last, (std::vector<std::string>{"DV_Shoes10.png", "Setting_Close.png", "DV_PanelNext.png",
                                              "DV_PanelNext.png", "Setting_Camera.png", "setting_Menu.png",
                                              "setting_next.png", "video ads.png"}));

    const Character& her = dv->getCharacter();
    EXPECT_EQ(her.dressSprite->getPictureName(), "DV_Dress3.png");
    EXPECT_EQ(her.hairSprite->getPictureName(), "MV_Hair5.png");
    EXPECT_FLOAT_EQ(her.hairSprite->getHue(), 0.0f) << "the hair shows its picture's own colours here";
    // Eyebrows 4 and shoes 4 were chosen above, yet both layers keep their first pictures. Purse 6
    // moves the bag but leaves it hidden.
    EXPECT_EQ(her.eyebrowSprite->getPictureName(), "MV_Eyebrow0.png");
    EXPECT_EQ(her.shoesSprite->getPictureName(), "DV_Shoes0.png");
    EXPECT_FALSE(her.bagSprite->isVisible());
    EXPECT_EQ(her.bagSprite->getPosition(), (Vec2{359, 509.5f}));

    EXPECT_EQ(dv->getBottomPanel()->getPosition(), (Vec2{0, 0}));
    // The item panel starts further out than it rests later: closing it leaves it at -500.
    EXPECT_EQ(dv->getSidePanel()->getPosition(), (Vec2{-1300, 0}));
    EXPECT_EQ(shownItems(), std::vector<std::string>{});
    EXPECT_EQ(dv->getSelectedCategory(), 0);
    EXPECT_FLOAT_EQ(nextButton()->getScale(), 0.0f);
}

TEST_F(DressupViewTest, NextButtonStandsInItsPlaceByOrientationAndScreen) {
    struct Case {
        const char* name;
        float width, height;
        bool tall;
        Vec2 at;
    };
    // The tall layout puts the button at width - 100 and height + 70, above the design area: 768 -
    // 100 = 668 and 1024 + 70 = 1094. The other one uses width - 60 and height - 60, giving 708
    // and 964.
    const Case cases[] = {
        {"portrait, tall", 768, 1024, true, {668, 1094}},
        {"portrait", 768, 1024, false, {708, 964}},
        {"landscape, tall", 1024, 768, true, {924, 838}},
        {"landscape", 1024, 768, false, {964, 708}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(c.width, c.height);
        // Replaces the value from SetUp() and has to come before open(), as the layout is chosen
        // while the scene is built.
        isIphone5 = c.tall;
        DressupView* dv = open();
        EXPECT_EQ(nextButton()->getPosition(), c.at);
        EXPECT_EQ(dv->getBackgroundSprite()->getPosition(), (Vec2{c.width / 2, c.height / 2}));
    }
}

TEST_F(DressupViewTest, VisitsShowEitherBackground) {
    std::set<std::string> seen;
    // If each visit were an independent even pick, twelve visits would miss one of the two
    // pictures about once in 2048 runs.
    for (int visit = 0; visit < 12; ++visit) {
        freshDirector(768, 1024);
        seen.insert(open()->getBackgroundSprite()->getPictureName());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"DV_Bkg1.png", "DV_Bkg2.png"}));
}

TEST_F(DressupViewTest, TouchesWaitTwoSecondsAndTheHiddenNextButtonHasNoPlace) {
    Director::getInstance()->runWithScene(DressupView::createScene());
    advance(1.9);
    DressupView* dv = view();
    tapNode(dv->categoryIcon(DressupView::Bag));
    // The tap came at 1.9 s, before the scene listens. The next step moves to 2.05 s, so the tap
    // that follows is a real test of the hidden button.
    EXPECT_EQ(dv->getSelectedCategory(), 0);
    advance(0.15);
    // On the hidden next button's very place.
    tapAt(nextButton()->getPosition());
    advance(2.0);
    EXPECT_EQ(host().count("ShowFullScreenAd"), 0u);
    EXPECT_EQ(startedScreens().size(), 1u);
    // Shows that touches were on by now, so the hidden button's silence was not due to a scene
    // that still ignored taps.
    tapNode(dv->categoryIcon(DressupView::Bag));
    EXPECT_EQ(dv->getSelectedCategory(), DressupView::Bag);
}

TEST_F(DressupViewTest, BackKeyWaitsWhileAnItemsSparkleDelayRuns) {
    struct Case {
        const char* name;
        double afterItem; // < 0: no item applied
        bool leaves;
    };
    // The cases at 0.8 s and 0.95 s enclose the moment when the delay ends. The first case opens
    // the panel too, so an open panel alone does not hold the key back.
    const Case cases[] = {
        {"idle", -1, true},
        {"just after an item", 0.1, false},
        {"0.8 s after an item", 0.8, false},
        {"once the sparkle delay is over", 0.95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDirector(768, 1024);
        DressupView* dv = open();
        choose(DressupView::Necklace);
        if (c.afterItem >= 0) {
            tapItem(DressupView::Necklace, 2);
            advance(c.afterItem);
        }
        const double pressed = now();
        backKey();
        // Gives the time at which the second screen started, or -1 when none started within three
        // seconds.
        const double started = untilScreens(2, 3.0);
        if (!c.leaves) {
            EXPECT_EQ(started, -1.0);
            EXPECT_EQ(view(), dv);
            continue;
        }
        ASSERT_GT(started, 0.0);
        // Leaving takes two seconds from the key press, measured on the same clock as now().
        EXPECT_NEAR(started - pressed, 2.0, 0.05);
        EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
    }
}

TEST_F(DressupViewTest, BackKeyWorksWhileTheOpeningPanelHoldsTouches) {
    open();
    tapNode(view()->categoryIcon(DressupView::Hair));
    // Well inside the opening's one second without touches, so the key is shown to be independent
    // of that hold.
    advance(0.3);
    backKey();
    EXPECT_GT(untilScreens(2, 2.5), 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::LevelSelection);
}

TEST_F(DressupViewTest, ATapOnATopBarButtonStillReachesThePanels) {
    // In landscape the tall layout lifts the video button onto the first item slot.
    freshDirector(1024, 768);
    open();
    choose(DressupView::Earrings);
    Sprite* video = view()->topBarButton(TopBarButton::Video);
    // Makes sure the two really overlap. Otherwise the tap below could not reach both, and the
    // test would say nothing about passing touches on.
    ASSERT_TRUE(isHit(view()->sidePanelItem(DressupView::Earrings, 1), video->getPosition()));
    tapNode(video);
    EXPECT_EQ(host().count("ShowRewardedVideo"), 1u);
    EXPECT_EQ(WhichEaringTouch, 1);
}

// --- The panels --------------------------------------------------------------------------------

TEST_F(DressupViewTest, EachCategoryPagesItsTenItemsAndTheDimmedArrowsDoNothing) {
    struct Case {
        int category;
        std::vector<std::vector<int>> pages;
        float shownScale;
    };
    // Ten items in threes leave a last page of one; in twos they fill five pages. Dresses grow to
    // 0.3 because their panel picture is the full-size one.
    const Case cases[] = {
        {DressupView::Shoes, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10}}, 1.0f},
        {DressupView::Dress, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, 0.3f},
        {DressupView::Hair, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        freshDirector(768, 1024);
        DressupView* dv = open();
        // Counted before the panel opens and compared at the end, so a node added to the scene
        // while paging would show.
        const size_t sceneNodes = dv->getChildren().size();
        clearTrace();
        choose(c.category);
        // The previous arrow is dimmed on page 0: a tap on it does nothing.
        tapNode(dv->getSidePreviousArrow());
        EXPECT_EQ(effectsPlayed("TapButton.mp3"), 0u);
        for (size_t page = 0; page < c.pages.size(); ++page) {
            SCOPED_TRACE(page);
            if (page > 0) {
                tapNode(dv->getSideNextArrow());
                advance(0.85);
            }
            // Opening the panel logs page 0 and each turn logs one more line, so page 2 is reached
            // with three lines.
            EXPECT_EQ(pageLines().size(), page + 1);
            EXPECT_EQ(lastPageLine(), "SPNextPreviousCount" + std::to_string(page));
            EXPECT_EQ(dv->getSidePanelPage(), static_cast<int>(page));
            std::vector<std::string> expected;
            for (int n : c.pages[page]) {
                expected.push_back(std::to_string(c.category) + ":" + std::to_string(n));
                EXPECT_FLOAT_EQ(dv->sidePanelItem(c.category, n)->getScale(), c.shownScale);
            }
            EXPECT_EQ(shownItems(), expected);
            EXPECT_EQ(dv->getPageFirstItem(), c.pages[page].front());
            EXPECT_EQ(dv->getPageLastItem(), c.pages[page].back());
            // The dimmed look marks the end of the pages on either side: previous on page 0, next
            // on the last page.
            EXPECT_EQ(dv->getSidePreviousArrow()->getOpacity(),
                      page == 0 ? Opacity::kDimmed : Opacity::kEnabled);
            EXPECT_EQ(dv->getSideNextArrow()->getOpacity(),
                      page + 1 == c.pages.size() ? Opacity::kDimmed : Opacity::kEnabled);
        }
        // The dimmed next arrow on the last page does nothing either.
        const size_t taps = effectsPlayed("TapButton.mp3");
        // Sounds are counted from clearTrace() on, so the count before this tap is kept to compare
        // with. A dimmed arrow adds neither a sound nor a page line.
        tapNode(dv->getSideNextArrow());
        advance(0.85);
        EXPECT_EQ(dv->getSidePanelPage(), static_cast<int>(c.pages.size()) - 1);
        EXPECT_EQ(pageLines().size(), c.pages.size());
        EXPECT_EQ(effectsPlayed("TapButton.mp3"), taps);
        // And back one page.
        tapNode(dv->getSidePreviousArrow());
        advance(0.85);
        // From the last page, index size - 1, one step back is size - 2: page 2 for hair and page
        // 3 for dresses.
        EXPECT_EQ(dv->getSidePanelPage(), static_cast<int>(c.pages.size()) - 2);
        EXPECT_EQ(lastPageLine(), "SPNextPreviousCount" + std::to_string(c.pages.size() - 2));
        EXPECT_EQ(effectsPlayed("TapButton.mp3"), taps + 1);
        // Paging makes and drops no nodes: the backdrop, 60 items, the close button, two arrows.
        EXPECT_EQ(dv->getSidePanel()->getChildren().size(), 64u);
        EXPECT_EQ(dv->getChildren().size(), sceneNodes);
    }
}

TEST_F(DressupViewTest, EveryCategoryOpensOnItsFirstPageWithThePreviousArrowDimmed) {
    DressupView* dv = open();
    // All categories run in one scene, as a page number carried over from the previous category
    // could not be seen in a new one.
    for (int category = 1; category <= kCategories; ++category) {
        SCOPED_TRACE(category);
        choose(category);
        EXPECT_EQ(dv->getSidePanelPage(), 0);
        EXPECT_EQ(lastPageLine(), "SPNextPreviousCount0");
        EXPECT_EQ(dv->getSidePreviousArrow()->getOpacity(), Opacity::kDimmed);
        EXPECT_EQ(dv->getSideNextArrow()->getOpacity(), Opacity::kEnabled);
        EXPECT_EQ(shownItems().front(), std::to_string(category) + ":1");
        // Left on a later page, which the next category does not inherit.
        toPage(1);
        EXPECT_EQ(dv->getSidePreviousArrow()->getOpacity(), Opacity::kEnabled);
        closePanel();
    }
}

TEST_F(DressupViewTest, PanelsSwingPastEachOtherWithTheirSound) {
    DressupView* dv = open();
    Layer* column = dv->getBottomPanel();
    Layer* panel = dv->getSidePanel();
    struct Step {
        const char* what;
        bool opens;
        double seconds;
        Vec2 columnAt, panelAt;
    };
    // The steps depend on their order. The first opening brings the panel from its start at -1300,
    // the last from the -500 where the closing left it.
    const Step steps[] = {
        {"first opening", true, 1.0, {-500, 0}, {0, 0}},
        {"closing", false, 0.5, {0, 0}, {-500, 0}},
        {"opening again", true, 1.0, {-500, 0}, {0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Restarts the sound count for each step, so two means one sound for each of the two
        // panels in this step alone.
        clearTrace();
        tapNode(s.opens ? dv->categoryIcon(DressupView::Bag) : dv->getSideCloseButton());
        // Both sounds start together, as the panels set off.
        EXPECT_EQ(effectsPlayed("object in.mp3"), 2u);
        EXPECT_GT(column->getNumberOfRunningActions(), 0u);
        EXPECT_GT(panel->getNumberOfRunningActions(), 0u);
        // The step's exact duration: opening takes 1.0 s and closing 0.5 s, and the positions must
        // be reached by then without extra time.
        advance(s.seconds);
        EXPECT_EQ(column->getPosition(), s.columnAt);
        EXPECT_EQ(panel->getPosition(), s.panelAt);
        EXPECT_EQ(effectsPlayed("object in.mp3"), 2u);
    }
}

TEST_F(DressupViewTest, OpeningHoldsTouchesForASecondAndClosingHoldsNone) {
    DressupView* dv = open();
    Sprite* video = dv->topBarButton(TopBarButton::Video);
    tapNode(dv->categoryIcon(DressupView::Hair));
    advance(0.9);
    tapNode(video);
    EXPECT_EQ(host().count("ShowRewardedVideo"), 0u) << "touches are held for the opening's 1.0 s";
    // Completes the full second, after which the same tap gets through. Together with the one at
    // 0.9 s it fixes the length of the hold.
    advance(0.1);
    tapNode(video);
    EXPECT_EQ(host().count("ShowRewardedVideo"), 1u);

    tapNode(dv->getSideCloseButton());
    // No time passes between the close button and this tap, so even a brief hold at the start of
    // closing would show.
    tapNode(video);
    EXPECT_EQ(host().count("ShowRewardedVideo"), 2u) << "closing holds nothing";
}

TEST_F(DressupViewTest, OnlyTheOpenPanelAnswers) {
    DressupView* dv = open();
    choose(DressupView::Dress);
    // The column's icons stand at x = -396 now; their old places do nothing.
    EXPECT_FLOAT_EQ(onScreen(dv->categoryIcon(DressupView::Hair)).x, -396.0f);
    clearTrace();
    for (int category = 1; category <= kCategories; ++category) {
        // getPosition() is the icon's place inside the column, which is also its place in the
        // scene while the column is at 0. The tap goes to where the icon was, not to where it is
        // now.
        tapAt(dv->categoryIcon(category)->getPosition());
        // Gives a panel that wrongly reacted time to move and be noticed by the position check
        // below.
        advance(0.5);
    }
    EXPECT_EQ(dv->getSelectedCategory(), DressupView::Dress);
    EXPECT_EQ(dv->getSidePanel()->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(effectsPlayed("object in.mp3"), 0u);

    closePanel();
    // The item panel waits at x = -500: its close button's place does nothing now.
    clearTrace();
    // As with the icons, this is where the button stands when the panel is open, not its present
    // place 500 to the left.
    tapAt(dv->getSideCloseButton()->getPosition());
    EXPECT_EQ(effectsPlayed("TapButton.mp3"), 0u);
    EXPECT_EQ(dv->getBottomPanel()->getPosition(), (Vec2{0, 0}));
}

TEST_F(DressupViewTest, OnlyTheShownCategorysGrownItemsAnswer) {
    DressupView* dv = open();
    choose(DressupView::Hair);
    // Bags, earrings, necklaces and shoes stand in the same slots at scale 0.
    tapItem(DressupView::Hair, 3);
    EXPECT_EQ(WhichHairTouch, 3);
    for (int* other : {&WhichPurseTouch, &WhichEaringTouch, &WhichNecklaceTouch, &WhichShoesTouch})
        EXPECT_EQ(*other, 0);
    advance(1.0);
    // Items still growing onto a new page do not answer.
    tapNode(dv->getSideNextArrow());
    advance(0.3);
    // Confirms that the item is still growing. Without this the refused tap below could have
    // another cause.
    ASSERT_GT(dv->sidePanelItem(DressupView::Hair, 4)->getNumberOfRunningActions(), 0u);
    tapItem(DressupView::Hair, 4);
    EXPECT_EQ(WhichHairTouch, 3);
    // Brings the time since the arrow to 0.85 s, when the page has finished growing and the same
    // tap is accepted.
    advance(0.55);
    tapItem(DressupView::Hair, 4);
    EXPECT_EQ(WhichHairTouch, 4);
}

// --- Putting items on --------------------------------------------------------------------------

TEST_F(DressupViewTest, EachCategoryDressesItsOwnLayerAndRemembersTheItem) {
    struct Case {
        int category;
        int item;
        const char* panelPicture;
        // Exactly one of the two member pointers is set in each case. They are separate because a
        // pointer to a SpriteWithHue* member does not convert to one for a Sprite* member.
        Sprite* Character::*layer;
        SpriteWithHue* Character::*hueLayer;
        const char* picture;
        int* selection;
    };
    const Case cases[] = {
        {DressupView::Hair, 5, "MV_panelItem_1_5.png", nullptr, &Character::hairSprite, "MV_Hair5.png",
         &WhichHairTouch},
        {DressupView::Dress, 7, "DV_Dress7.png", &Character::dressSprite, nullptr, "DV_Dress7.png",
         &WhichDressTouch},
        {DressupView::Bag, 2, "DV_PanelBag2.png", &Character::bagSprite, nullptr, "DV_Bag2.png",
         &WhichPurseTouch},
        {DressupView::Earrings, 10, "MV_panelItem_8_10.png", nullptr, &Character::earingSprite,
         "MV_Earing10.png", &WhichEaringTouch},
        {DressupView::Necklace, 4, "MV_panelItem_7_4.png", nullptr, &Character::necklaceSprite,
         "MV_Necklace4.png", &WhichNecklaceTouch},
        {DressupView::Shoes, 9, "DV_Shoes9.png", &Character::shoesSprite, nullptr, "DV_Shoes9.png",
         &WhichShoesTouch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        freshDirector(768, 1024);
        // Clears the selections of the previous case, so the count of chosen values at the end can
        // be 1. The tall layout and the hues are set after it so that they hold for this round.
        resetGameGlobals();
        isIphone5 = true;
        // Hues the makeup scene left: the dress-up scene neither reads nor changes them.
        HueHairColor = 0.4f, HueEaringColor = 0.5f, HueNecklaceColor = 0.6f;
        DressupView* dv = open();
        const Character& her = dv->getCharacter();
        Sprite* layer = c.layer ? her.*c.layer : her.*c.hueLayer;
        // Before choose() on purpose: the icon plays the same sound as the item, and both are
        // counted below.
        clearTrace();
        choose(c.category);
        toPage((c.item - 1) / perPage(c.category));
        EXPECT_EQ(dv->sidePanelItem(c.category, c.item)->getPictureName(), c.panelPicture);
        tapItem(c.category, c.item);
        EXPECT_EQ(layer->getPictureName(), c.picture);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(*c.selection, c.item);
        EXPECT_EQ(dv->getSelectedItem(), c.item);
        EXPECT_TRUE(dv->isCategoryUsed(c.category));
        EXPECT_EQ(effectsPlayed("TapItem.mp3"), 2u) << "the icon's and the item's";
        EXPECT_EQ(effectsPlayed("Sparkle_"), 1u);
        EXPECT_EQ(particlesFrom("ToolCompletion.plist"), 1u);
        if (c.hueLayer) {
            // The hair, earrings and necklace could take a hue, but here they show their pictures'
            // own colours even with non-zero hues stored.
            EXPECT_FLOAT_EQ((her.*c.hueLayer)->getHue(), 0.0f);
        }
        EXPECT_FLOAT_EQ(HueHairColor, 0.4f);
        EXPECT_FLOAT_EQ(HueEaringColor, 0.5f);
        EXPECT_FLOAT_EQ(HueNecklaceColor, 0.6f);
        // Only this category's layer changed.
        int chosen = 0;
        for (int* value : {&WhichHairTouch, &WhichDressTouch, &WhichPurseTouch, &WhichEaringTouch,
                           &WhichNecklaceTouch, &WhichShoesTouch})
            chosen += *value != 0;
        // Each non-zero selection adds one, so writing a second category's value would give 2.
        EXPECT_EQ(chosen, 1);
    }
}

TEST_F(DressupViewTest, BagSixHangsLowerAndTheOthersBackInTheirPlace) {
    DressupView* dv = open();
    Sprite* bag = dv->getCharacter().bagSprite;
    const struct {
        int item;
        // Bag 6 is reached from the start and again from bag 7, and left once for a later and once
        // for an earlier bag. The place must follow the bag worn now and not add up over several
        // changes.
        Vec2 at;
    } bags[] = {{6, {359, 509.5f}}, {7, {367, 528}}, {6, {359, 509.5f}}, {5, {367, 528}}};
    choose(DressupView::Bag);
    for (const auto& b : bags) {
        SCOPED_TRACE(b.item);
        const int page = (b.item - 1) / 3;
        // toPage() does not go back, so earlier pages are reached here: from bag 7 on page 2 to
        // bag 6 on page 1 takes one tap.
        for (int taps = 0; taps < 5 && dv->getSidePanelPage() > page; ++taps) {
            tapNode(dv->getSidePreviousArrow());
            advance(0.85);
        }
        toPage(page);
        tapItem(DressupView::Bag, b.item);
        EXPECT_EQ(bag->getPictureName(), "DV_Bag" + std::to_string(b.item) + ".png");
        EXPECT_EQ(bag->getPosition(), b.at);
        advance(0.5);
    }
}

TEST_F(DressupViewTest, ItemsWithinTheSparkleGapAllDressHerButOnlyTheFirstDrawsATrail) {
    DressupView* dv = open();
    Sprite* hair = dv->getCharacter().hairSprite;
    choose(DressupView::Hair);
    clearTrace();
    struct Tap {
        int item;
        double wait; // before the next tap
        size_t trails;
    };
    // Re-tapping the item worn applies it again, with a new trail once the gap is over.
    const Tap taps[] = {{1, 0.2, 1}, {2, 0.5, 1}, {3, 0.45, 1}, {3, 0.95, 2}, {3, 0, 3}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.item);
        tapItem(DressupView::Hair, t.item);
        EXPECT_EQ(hair->getPictureName(), "MV_Hair" + std::to_string(t.item) + ".png");
        EXPECT_EQ(WhichHairTouch, t.item);
        EXPECT_EQ(effectsPlayed("Sparkle_"), t.trails);
        EXPECT_EQ(particlesFrom("ToolCompletion.plist"), t.trails);
        // The waiting time belongs to the tap just made, so the checks above run before any of it
        // passes.
        advance(t.wait);
    }
    // Every trail stays in the scene once its flight is over, stopped.
    advance(3.0);
    size_t stopped = 0;
    for (Node* child : dv->getChildren()) {
        // Trails are direct children of the scene and are told apart from other particle effects
        // by their file name.
        if (auto* p = dynamic_cast<ParticleSystem*>(child); p && p->getFileName() == "ToolCompletion.plist") {
            EXPECT_FALSE(p->isActive());
            ++stopped;
        }
    }
    EXPECT_EQ(stopped, 3u);
    // Five taps were made, but all in one category, so the set is far from complete.
    EXPECT_FALSE(dv->isCompletionShown());
}

TEST_F(DressupViewTest, OnlyTheSixthDistinctCategoryCelebratesAndTheNextButtonGrowsIn) {
    DressupView* dv = open();
    // Hair three times, then the others: the set is complete with the shoes.
    const int uses[][2] = {{1, 1}, {1, 4}, {2, 2}, {1, 10}, {3, 3}, {4, 5}, {5, 6}};
    for (const auto& use : uses)
        wear(use[0], use[1]);
    EXPECT_FALSE(dv->isCompletionShown());
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 0u);
    EXPECT_FLOAT_EQ(nextButton()->getScale(), 0.0f);

    choose(DressupView::Shoes);
    tapItem(DressupView::Shoes, 2);
    // Checked with no time passing after the tap: the item itself triggers the completion, not the
    // end of its trail.
    EXPECT_TRUE(dv->isCompletionShown());
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_EQ(particlesFrom("PhaseCompleteParticle.plist"), 1u);
    advance(1.0);
    EXPECT_NEAR(nextButton()->getScale(), 0.9f, 0.02f) << "grown out of nothing in a second";
    advance(1.0);
    // After growing to 0.9 in the first second the button reaches 1.0 in the next, already part of
    // its pulse. The tolerance absorbs the frame steps.
    EXPECT_NEAR(nextButton()->getScale(), 1.0f, 0.02f);

    // More items, even of a new page, never celebrate again.
    toPage(2);
    tapItem(DressupView::Shoes, 8);
    advance(1.0);
    closePanel();
    wear(DressupView::Dress, 9);
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_EQ(particlesFrom("PhaseCompleteParticle.plist"), 1u);
    EXPECT_GT(nextButton()->getNumberOfRunningActions(), 0u) << "it pulses for as long as the scene lives";
}

TEST_F(DressupViewTest, TheCompletingItemCelebratesEvenWhenItsTrailIsKeptBack) {
    DressupView* dv = open();
    // Leaves just the shoes open and five trails in the scene, one for each category worn.
    for (int category = 1; category <= 5; ++category)
        wear(category, 1);
    choose(DressupView::Shoes);
    // The back key's delay keeps the background busy, so this item draws no trail.
    backKey();
    clearTrace();
    tapItem(DressupView::Shoes, 3);
    EXPECT_EQ(WhichShoesTouch, 3);
    EXPECT_EQ(effectsPlayed("Sparkle_"), 0u);
    // Counts the particle systems and not the trace, so clearTrace() does not reset it: the five
    // are the earlier trails, and the shoes added none.
    EXPECT_EQ(particlesFrom("ToolCompletion.plist"), 5u);
    EXPECT_TRUE(dv->isCompletionShown());
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
    EXPECT_GT(nextButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(DressupViewTest, NextButtonLeadsToThePhotoShootOnceTheSetIsComplete) {
    DressupView* dv = open();
    // Item 2 is on the first page in every category, so no page has to be turned.
    for (int category = 1; category <= kCategories; ++category)
        wear(category, 2);
    ASSERT_TRUE(dv->isCompletionShown());
    // Drops the calls and sounds made while dressing her, so the counts below belong to the next
    // button alone.
    host().clear();
    clearTrace();
    tapNode(nextButton());
    EXPECT_EQ(host().count("ShowFullScreenAd"), 1u);
    EXPECT_EQ(effectsPlayed("TapButton.mp3"), 1u);
    const double started = untilScreens(2, 2.0);
    ASSERT_GT(started, 0.0);
    EXPECT_EQ(startedScreens()[1].kind, SceneKind::PhotoShoot);
}

} // namespace
