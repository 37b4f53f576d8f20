// The pieces the activity scenes share: the tap test, the item pager, the sparkle trail and the
// completion tracker, each on a small stage of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompletionTracker.h"
#include "GameGlobals.h"
#include "ItemPager.h"
#include "SparkleTrail.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "harness.h"

using namespace engine;

namespace {

// Gives a test a running scene with a single layer to put its sprites on. The sounds and the
// picture are registered before the test body runs, so sprites can be made straight away.
class SharedPiecesTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        addPicture("item.png", 100, 100);
        stage = Scene::create();
        layer = Layer::create();
        stage->addChild(layer);
        Director::getInstance()->runWithScene(stage);
        frame();
    }
    // The scene references are dropped before the harness tears down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        layer.reset();
        stage.reset();
        GameHarness::TearDown();
    }
    // The picture is 100 x 100, so at scale 1 a sprite at (300, 300) reaches from 250 to 350 on
    // both axes. The tap points in the tests rely on that.
    Sprite* sprite(Vec2 at) { return createSprite(layer.get(), "item.png", at, 0, 1.0f, 1.0f); }

    RefPtr<Scene> stage;
    RefPtr<Layer> layer;
};

// --- The tap test ----------------------------------------------------------------------------

TEST_F(SharedPiecesTest, TapTestAsksHitThenWhatTheCallerNeeds) {
    struct Case {
        const char* what;
        Vec2 point;
        uint8_t opacity;
        float scale;
        int actions;
        // Left empty, the needs still refuse a node with a running action, but accept a dimmed
        // one.
        TapNeeds needs;
        bool answers;
    };
    // Rows differ from the plain hit in as little as possible, so a failure names its rule.
    // Opacity 254 is refused, so enabled means the full 255. At scale 0.4 the node still covers
    // the tap at its centre, so that refusal comes from scaleAbove and not from the hit.
    // idleActions raises the number of actions that counts as idle: with 1, one running action
    // passes and two do not.
    const Case cases[] = {
        {"hit and idle", {300, 300}, 255, 1.0f, 0, {}, true},
        {"on the border", {350, 350}, 255, 1.0f, 0, {}, true},
        {"beside it", {351, 300}, 255, 1.0f, 0, {}, false},
        {"busy with its feedback", {300, 300}, 255, 1.0f, 1, {}, false},
        {"busy, but answering anyway", {300, 300}, 255, 1.0f, 1, {.evenWhileBusy = true}, true},
        {"dimmed, enabled not asked", {300, 300}, 150, 1.0f, 0, {}, true},
        {"dimmed", {300, 300}, 150, 1.0f, 0, {.enabled = true}, false},
        {"just tapped", {300, 300}, 254, 1.0f, 0, {.enabled = true}, false},
        {"enabled", {300, 300}, 255, 1.0f, 0, {.enabled = true}, true},
        {"still small", {300, 300}, 255, 0.4f, 0, {.scaleAbove = 0.5f}, false},
        {"grown", {300, 300}, 255, 0.6f, 0, {.scaleAbove = 0.5f}, true},
        {"at scale 0, on its very position", {300, 300}, 255, 0.0f, 0, {}, false},
        {"wobbling as it always does", {300, 300}, 255, 1.0f, 1, {.idleActions = 1}, true},
        {"wobbling and giving feedback", {300, 300}, 255, 1.0f, 2, {.idleActions = 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* node = sprite({300, 300});
        node->setOpacity(c.opacity);
        node->setScale(c.scale);
        // Endless actions keep the running count at exactly c.actions when the tap is asked.
        for (int i = 0; i < c.actions; ++i)
            node->runAction(RepeatForever::create(RotateBy::create(1.0f, 10.0f)));
        EXPECT_EQ(answersTap(node, c.point, c.needs), c.answers);
        node->removeFromParent();
    }
    // A null node is an accepted input and answers no tap.
    EXPECT_FALSE(answersTap(nullptr, {0, 0}));
}

// --- The item pager -------------------------------------------------------------------------

class PagerTest : public SharedPiecesTest {
protected:
    // Two groups: 11 items three a page at scale 1, and 10 items two a page at scale 0.3.
    void build() {
        previous = sprite({700, 960});
        next = sprite({700, 250});
        pager = ItemPager(previous, next, {PagerGrowth::Ease::ElasticOut, 0.8f, 0.8f}, 0.0f);
        // Group 1 makes four pages of 3, 3, 3 and 2 items; group 2 makes five full pages of 2.
        // That covers both a short and a full last page.
        for (const auto& [count, perPage, scale] : {std::tuple{11, 3, 1.0f}, std::tuple{10, 2, 0.3f}}) {
            std::vector<Sprite*> items;
            for (int n = 1; n <= count; ++n)
                items.push_back(sprite({0, 0}));
            const int group = pager.addGroup(items, perPage, scale);
            // The slots keep 200 points apart for items 100 high, and the arrows at 960 and 250
            // lie clear of them, so a tap point belongs to one place.
            const Vec2 slots[] = {{714, 800}, {714, 600}, {714, 400}};
            // The span is cut to the page size, so group 2 uses the first two slots and shares
            // them with group 1.
            pager.placeInSlots(group, std::span(slots, static_cast<size_t>(perPage)));
        }
    }
    // The items of every group that stand at a size.
    std::vector<std::string> shown() const {
        // Items off the page are expected at exactly scale 0, so any other scale, even in
        // mid-growth, counts as shown. Groups and items are numbered from 1.
        std::vector<std::string> out;
        for (int g = 1; g <= 2; ++g) {
            for (int n = 1; n <= pager.itemCount(g); ++n) {
                if (pager.item(g, n)->getScaleX() != 0)
                    out.push_back(std::to_string(g) + "." + std::to_string(n));
            }
        }
        return out;
    }

    // Null until build() runs, so a test has to call it before touching the arrows or the pager.
    Sprite* previous = nullptr;
    Sprite* next = nullptr;
    ItemPager pager;
};

TEST_F(PagerTest, PagesShowTheirItemsAndDimTheArrowsAtTheEnds) {
    build();
    struct Case {
        int group, page;
        int first, last;
        uint8_t previousOpacity, nextOpacity;
        float scale;
        std::vector<std::string> shown;
    };
    // Pages count from 0 and items from 1: page p of size s starts at p * s + 1 and ends at (p +
    // 1) * s or the last item. Group 1, page 3 starts at 10 and would end at 12, but is cut to 11.
    const Case cases[] = {
        {1, 0, 1, 3, 150, 255, 1.0f, {"1.1", "1.2", "1.3"}},
        {1, 1, 4, 6, 255, 255, 1.0f, {"1.4", "1.5", "1.6"}},
        {1, 2, 7, 9, 255, 255, 1.0f, {"1.7", "1.8", "1.9"}},
        {1, 3, 10, 11, 255, 150, 1.0f, {"1.10", "1.11"}},
        {2, 0, 1, 2, 150, 255, 0.3f, {"2.1", "2.2"}},
        {2, 3, 7, 8, 255, 255, 0.3f, {"2.7", "2.8"}},
        {2, 4, 9, 10, 255, 150, 0.3f, {"2.9", "2.10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " page " << c.page);
        pager.setGroup(c.group);
        pager.setPage(c.page);
        pager.layout();
        EXPECT_EQ(pager.pageFirst(), c.first);
        EXPECT_EQ(pager.pageLast(), c.last);
        // Read before any time passes: the arrows change at once in layout(), while the items grow
        // over time.
        EXPECT_EQ(previous->getOpacity(), c.previousOpacity);
        EXPECT_EQ(next->getOpacity(), c.nextOpacity);
        // Long enough for the new page to leave scale 0, and the previous page must already be
        // gone.
        advance(0.05);
        EXPECT_EQ(shown(), c.shown) << "growing from 0, elastic";
        advance(0.8);
        EXPECT_FLOAT_EQ(pager.item(c.group, c.first)->getScaleX(), c.scale);
        // A leftover action would make the item look busy to the tap test.
        EXPECT_EQ(pager.item(c.group, c.first)->getNumberOfRunningActions(), 0u);
    }
    // Item n stands in slot (n - 1) mod the page size.
    EXPECT_EQ(pager.item(1, 5)->getPosition(), (Vec2{714, 600}));
    // 9 mod 3 is 0, the first slot; for item 4 of group 2, 3 mod 2 is 1, the second. Group 2 is
    // current here, so group 1 keeps its positions while hidden.
    EXPECT_EQ(pager.item(1, 10)->getPosition(), (Vec2{714, 800}));
    EXPECT_EQ(pager.item(2, 4)->getPosition(), (Vec2{714, 600}));
}

TEST_F(PagerTest, OnlyGrownItemsOfTheCurrentGroupAndEnabledIdleArrowsAnswer) {
    build();
    pager.setGroup(1);
    pager.setPage(0);
    pager.layout();
    advance(0.1);
    EXPECT_EQ(pager.hitItem({714, 600}), 0) << "still growing";
    advance(0.8);
    // The answer is the item's number, with 0 for no item.
    EXPECT_EQ(pager.hitItem({714, 600}), 2);
    EXPECT_EQ(pager.hitItem({714, 100}), 0);
    pager.setGroup(2);
    // Without a layout() call group 2 has not grown, and group 1's grown item in the same slot
    // must not answer for it.
    EXPECT_EQ(pager.hitItem({714, 600}), 0) << "the other group's items stand there at scale 0";

    EXPECT_EQ(pager.hitArrow(previous->getPosition()), ItemPager::Arrow::None) << "dimmed on page 0";
    EXPECT_EQ(pager.hitArrow(next->getPosition()), ItemPager::Arrow::Next);
    next->runAction(DelayTime::create(0.4f));
    EXPECT_EQ(pager.hitArrow(next->getPosition()), ItemPager::Arrow::None) << "busy with its feedback";
    pager.setGroup(1);
    pager.setPage(1);
    pager.layout();
    // The next arrow is still busy, as no time has passed, yet the previous one answers.
    EXPECT_EQ(pager.hitArrow(previous->getPosition()), ItemPager::Arrow::Previous);
}

// --- The sparkle trail ----------------------------------------------------------------------

TEST_F(SharedPiecesTest, SparkleTrailWaitsForAnIdleMarkerByEachRule) {
    struct Case {
        TrailBusy busy;
        int markerActions;
        bool starts;
    };
    // The two rules part at two running actions: ExactlyOneAction is held back by a count of one
    // and starts again at two, while AnyAction starts at none.
    const Case cases[] = {
        {TrailBusy::ExactlyOneAction, 0, true}, {TrailBusy::ExactlyOneAction, 1, false},
        {TrailBusy::ExactlyOneAction, 2, true}, {TrailBusy::AnyAction, 0, true},
        {TrailBusy::AnyAction, 1, false},       {TrailBusy::AnyAction, 2, false},
    };
    const Vec2 path[] = {{100, 100}, {200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.busy == TrailBusy::AnyAction ? "any action, " : "exactly one, ")
                                        << c.markerActions << " running");
        Sprite* marker = sprite({384, 512});
        for (int i = 0; i < c.markerActions; ++i)
            marker->runAction(DelayTime::create(5.0f));
        // Clears earlier rows' sounds, so the count below belongs to this start alone.
        clearTrace();
        ParticleSystem* trail = startSparkleTrail(layer.get(), marker, path, {1.0f, c.busy});
        EXPECT_EQ(trail != nullptr, c.starts);
        EXPECT_EQ(effectsPlayed("Sparkle_"), c.starts ? 1u : 0u);
        // A start adds one action to the marker, which is what makes it busy for the next request;
        // a refused start leaves it untouched.
        EXPECT_EQ(marker->getNumberOfRunningActions(),
                  static_cast<size_t>(c.markerActions + (c.starts ? 1 : 0)));
        marker->removeFromParent();
        if (trail) trail->removeFromParent();
    }
}

TEST_F(SharedPiecesTest, SparkleTrailFliesThePathThenStaysStopped) {
    addPackAsset("ToolCompletion.plist");
    addPackAsset("particle_spark.png");
    Sprite* marker = sprite({384, 512});
    const Vec2 path[] = {{349, 431}, {378, 447}, {391, 417}, {446, 442}};
    ParticleSystem* trail = startSparkleTrail(layer.get(), marker, path, {1.5f, TrailBusy::ExactlyOneAction});
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getParent(), layer.get());
    EXPECT_FLOAT_EQ(trail->getScale(), 0.3f);
    EXPECT_EQ(trail->getTotalParticles(), 150);
    // A negative duration emits without end, so the stop checked below has to come from the
    // flight.
    EXPECT_FLOAT_EQ(trail->getDuration(), -1.0f);
    frame();
    EXPECT_TRUE(trail->isActive()) << "emitting afresh as it sets off";
    EXPECT_LT(trail->getPosition().distance(path[0]), 3.0f) << "one frame along the path";
    advance(0.9);
    // The marker is free at 0.9 s although the flight takes 1.5 s, so a second trail may set off
    // while the first still flies.
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u) << "the 0.9 s gap is over";
    EXPECT_TRUE(trail->isActive());
    advance(0.6);
    // One frame plus 0.9 s and 0.6 s is just past the 1.5 s flight.
    EXPECT_EQ(trail->getPosition(), path[3]);
    EXPECT_FALSE(trail->isActive()) << "stopped at the path's end";
    advance(5.0);
    EXPECT_EQ(trail->getParent(), layer.get()) << "left in the scene";
}

// --- The completion tracker -----------------------------------------------------------------

TEST(CompletionTrackerTest, TheLastNewCategoryCelebratesOnce) {
    // Categories run from 1 to 3. The repeated 1 and the out-of-range 0 and 4 must not count: if
    // they did, the celebration would come before category 2 is used.
    CompletionTracker tracker(3);
    const struct {
        int category;
        bool celebrates;
    } uses[] = {{1, false}, {1, false}, {3, false}, {0, false},
                {4, false}, {2, true},  {2, false}, {1, false}};
    for (const auto& use : uses) {
        tracker.markUsed(use.category);
        // Asked after every use, since the call that returns true also uses up the celebration.
        EXPECT_EQ(tracker.celebrateOnce(), use.celebrates) << "category " << use.category;
    }
    EXPECT_TRUE(tracker.isCelebrated());
    EXPECT_FALSE(tracker.isUsed(4));
}

} // namespace
