// The event dispatcher: priority order, claimed touches, gating, and nodes that come and go
// while an event is being delivered.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// Feeds touches and keys straight into the director's event dispatcher and compares what the
// listeners heard, in order, as one string. Listeners made by listenTouches() and listenKeys()
// append "name:event" entries to a shared list, which take() joins and empties. The maps claims,
// onBegan and onMoved script a touch listener by its name: whether it claims, and what else it
// does inside a callback, such as closing a gate or removing a node. Tests set these entries
// before dispatching, since the callbacks look them up at each event.
class EventsTest : public StageTest {
protected:
    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    // The returned pointer is borrowed: the parent holds the node, so it is valid only while the
    // node stays in the tree or something else keeps it.
    Node* addNode(Node* parent, int z) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n.get();
    }

    // A touch listener that writes "name:began" and so on; it claims while claims[name] is true.
    EventListenerTouchOneByOne* listenTouches(Node* node, const std::string& name) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            // Written before the hook runs, so the entry is there even when the hook removes this
            // listener or its node.
            heard.push_back(name + ":began");
            if (auto it = onBegan.find(name); it != onBegan.end()) it->second();
            // A name without an entry claims. The count() test matters because claims[name] alone
            // would insert false and turn the listener into one that declines.
            return claims.count(name) ? claims[name] : true;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) {
            heard.push_back(name + ":moved");
            if (auto it = onMoved.find(name); it != onMoved.end()) it->second();
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        // Ties the listener to the node: the node's place in the scene graph decides when it
        // hears, and the listener goes when the node does.
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l.get();
    }

    EventListenerKeyboard* listenKeys(Node* node, const std::string& name) {
        auto l = EventListenerKeyboard::create();
        // Only releases are recorded, with the key code as a number, so the back key reads
        // "A:key6".
        l->onKeyReleased = [this, name](KeyCode key, Event*) {
            heard.push_back(name + ":key" + std::to_string(static_cast<int>(key)));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l.get();
    }

    // What was heard since the last call, space separated.
    std::string take() {
        // Emptying the list means each expectation covers only what came after the previous one. A
        // test that does not care about some events calls this and drops the result.
        std::string s;
        for (const auto& h : heard)
            s += (s.empty() ? "" : " ") + h;
        heard.clear();
        return s;
    }

    // A whole gesture of one finger. Entries not taken earlier come first in the result. Pass
    // another id while finger 1 is still down, or the began would first cancel the old touch.
    std::string tap(int id = 1) {
        dispatcher()->dispatchTouchBegan(id, {10, 10});
        dispatcher()->dispatchTouchEnded(id, {10, 10});
        return take();
    }

    std::vector<std::string> heard;
    std::map<std::string, bool> claims;
    // Extra work for a listener, run inside its callback after the entry is written. Entries stay
    // until cleared, so they fire again for later touches.
    std::map<std::string, std::function<void()>> onBegan, onMoved;
};

// --- Priority ------------------------------------------------------------------------------

struct NodeSpec {
    const char* name;
    // A null parent stands for the running scene itself, which is then not added again, and its z
    // is not used.
    const char* parent; // "scene" for the scene's children
    int z;
    int listeners = 1; // a second listener on the node is called name + "'"
    bool hidden = false;
};

struct PriorityCase {
    const char* what;
    std::vector<NodeSpec> nodes;
    std::vector<const char*> reorderedLater; // setLocalZOrder with the same z, in this order
    const char* expected;                    // listener names in the order they hear
    // Lets the test framework print the case's description instead of its raw bytes.
    friend void PrintTo(const PriorityCase& c, std::ostream* os) { *os << c.what; }
};

class PriorityTest : public EventsTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PriorityTest, TopmostNodeHearsFirst) {
    const PriorityCase& c = GetParam();
    // Seeded with the scene so that it can be named as a parent. A spec must come after its parent
    // in the list, because at() throws for a name not yet entered.
    std::map<std::string, Node*> nodes{{"scene", scene}};
    for (const NodeSpec& spec : c.nodes) {
        Node* n = spec.parent ? addNode(nodes.at(spec.parent), spec.z) : scene;
        n->setVisible(!spec.hidden);
        nodes[spec.name] = n;
        for (int i = 0; i < spec.listeners; ++i) {
            const std::string name = std::string(spec.name) + (i ? "'" : "");
            listenTouches(n, name);
            // The same node gets a touch and a key listener, so one expected order checks both
            // kinds of event.
            listenKeys(n, name);
        }
    }
    for (const char* name : c.reorderedLater)
        nodes.at(name)->setLocalZOrder(nodes.at(name)->getLocalZOrder());

    // Cuts a suffix of known length from each entry, "A:began" to "A", and joins the names. It
    // does not check that the suffix matches, so it suits only a list holding a single kind of
    // event.
    auto names = [this](const std::string& suffix) {
        std::string s;
        for (const auto& h : heard)
            s += (s.empty() ? "" : " ") + h.substr(0, h.size() - suffix.size());
        heard.clear();
        return s;
    };
    dispatcher()->dispatchTouchBegan(1, {0, 0});
    EXPECT_EQ(names(":began"), c.expected) << c.what << " (touch)";
    // The touch is still down here, which does not hold back keys.
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(names(":key6"), c.expected) << c.what << " (key)";
}

// The expected order is the drawing order of the nodes read backwards. In the deeper tree F is
// drawn first (z -3), then B below its parent A, with C on top of B but still under A, then A, D
// and E: F B C A D E, heard as E D A C B F. Only nodes are reversed: two listeners on one node
// keep the order of registration, hence "B A A'". Hiding a node changes nothing in this order.
INSTANTIATE_TEST_SUITE_P(
    SceneGraph, PriorityTest,
    ::testing::Values(PriorityCase{"siblings of one z-order: the later arrival is on top",
                                   {{"A", "scene", 0}, {"B", "scene", 0}, {"C", "scene", 0}},
                                   {},
                                   "C B A"},
                      PriorityCase{"a higher z-order is on top whatever the arrival",
                                   {{"A", "scene", 5}, {"B", "scene", -1}, {"C", "scene", 0}},
                                   {},
                                   "A C B"},
                      PriorityCase{"a child is above its parent, a negative child below it",
                                   {{"P", "scene", 0}, {"Pup", "P", 1}, {"Pdown", "P", -1}},
                                   {},
                                   "Pup P Pdown"},
                      PriorityCase{"a subtree stays under a higher sibling, however high its children",
                                   {{"A", "scene", 0}, {"A1", "A", 100}, {"B", "scene", 1}},
                                   {},
                                   "B A1 A"},
                      PriorityCase{"a deeper tree",
                                   {{"F", "scene", -3},
                                    {"A", "scene", 0},
                                    {"B", "A", -1},
                                    {"C", "B", 5},
                                    {"D", "A", 2},
                                    {"E", "A", 2}},
                                   {},
                                   "E D A C B F"},
                      PriorityCase{"the scene itself sits between its negative and its other children",
                                   {{"scene", nullptr, 0}, {"A", "scene", -1}, {"B", "scene", 0}},
                                   {},
                                   "B scene A"},
                      PriorityCase{"setting the same z-order again puts the node last among its z-order",
                                   {{"A", "scene", 0}, {"B", "scene", 0}, {"C", "scene", 0}},
                                   {"A"},
                                   "A C B"},
                      PriorityCase{"listeners of one node hear in the order they were registered",
                                   {{"A", "scene", 0, 2}, {"B", "scene", 0}},
                                   {},
                                   "B A A'"},
                      PriorityCase{"a hidden node keeps its place and its listeners",
                                   {{"A", "scene", 0}, {"B", "scene", 0, 1, true}, {"B1", "B", 0}},
                                   {},
                                   "B1 B A"}),
    salon_test::NameByWhat());

// --- Claimed touches -----------------------------------------------------------------------

TEST_F(EventsTest, OnlyClaimersFollowATouch) {
    listenTouches(addNode(scene, 0), "A");
    listenTouches(addNode(scene, 0), "B");
    listenTouches(addNode(scene, 0), "C");
    // B hears the began but declines it, so it gets no later event of that touch.
    claims["B"] = false;

    dispatcher()->dispatchTouchBegan(1, {5, 5});
    EXPECT_EQ(take(), "C:began B:began A:began"); // not swallowed: everyone sees the began
    dispatcher()->dispatchTouchMoved(1, {6, 6});
    EXPECT_EQ(take(), "C:moved A:moved");
    dispatcher()->dispatchTouchEnded(1, {6, 6});
    EXPECT_EQ(take(), "C:ended A:ended");
    // The same finger id without a new began: nobody claims it any more, so both events go
    // nowhere.
    dispatcher()->dispatchTouchMoved(1, {7, 7});
    dispatcher()->dispatchTouchEnded(1, {7, 7});
    EXPECT_EQ(take(), "") << "an ended touch is over";
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);

    // A second gesture, because a touch finishes either by an end or by a cancel, and the first
    // one ended.
    dispatcher()->dispatchTouchBegan(1, {5, 5});
    take();
    dispatcher()->dispatchTouchCancelled(1, {5, 5});
    EXPECT_EQ(take(), "C:cancelled A:cancelled");
}

TEST_F(EventsTest, EachFingerHasItsOwnClaimers) {
    listenTouches(addNode(scene, 0), "A");
    listenTouches(addNode(scene, 0), "B");
    claims["B"] = false;
    dispatcher()->dispatchTouchBegan(1, {5, 5});
    // The answer to a began is kept per touch. Changing it now affects finger 2 only, and finger 1
    // stays with A.
    claims["B"] = true;
    dispatcher()->dispatchTouchBegan(2, {50, 50});
    take();
    dispatcher()->dispatchTouchMoved(2, {51, 51});
    EXPECT_EQ(take(), "B:moved A:moved");
    dispatcher()->dispatchTouchMoved(1, {6, 6});
    EXPECT_EQ(take(), "A:moved");

    // A began for a finger that is still down: its lost end is made up for by a cancel.
    dispatcher()->dispatchTouchBegan(1, {7, 7});
    // Only A had claimed the old touch, so only A hears the cancel. The new began asks everyone
    // again, and B now claims.
    EXPECT_EQ(take(), "A:cancelled B:began A:began");
    // The restarted finger 1 replaces its old touch instead of adding a third.
    EXPECT_EQ(dispatcher()->activeTouchCount(), 2u);
}

// --- Touch locations -----------------------------------------------------------------------

struct LocationCase {
    Vec2 view;    // as the host reports it: design points, origin top left
    Vec2 gl;      // origin bottom left
    Vec2 inLayer; // in a full-screen layer squeezed to 0.8 vertically about its centre
};

TEST_F(EventsTest, TouchLocationsConvertToGLAndIntoASqueezedLayer) {
    auto layer = Layer::create();
    layer->setScaleY(0.8f);
    scene->addChild(layer);
    Vec2 gl, inLayer;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event* e) {
        gl = t->getLocation();
        // Converted inside the callback, where the current target is the node the listener was
        // registered on, here the squeezed layer.
        inLayer = e->getCurrentTarget()->convertToNodeSpace(gl);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, layer.get());

    // The layer's y is 512 + (y - 512) / 0.8. For GL y 0 that is 512 - 640 = -128, and for 921.6
    // it is 512 + 512 = 1024. Touches outside the squeezed layer are still delivered: the
    // dispatcher makes no hit test.
    const LocationCase cases[] = {
        {{384, 512}, {384, 512}, {384, 512}},        // the centre does not move
        {{0, 1024}, {0, 0}, {0, -128}},              // the screen's bottom edge lies below the layer's
        {{768, 102.4f}, {768, 921.6f}, {768, 1024}}, // the layer's top edge
        {{100, 24}, {100, 1000}, {100, 1122}},
    };
    for (const auto& c : cases) {
        dispatcher()->dispatchTouchBegan(1, c.view);
        // Finishes the touch, so that the next case starts with a fresh began and no cancel.
        dispatcher()->dispatchTouchEnded(1, c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3) << c.view.x << "," << c.view.y;
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3) << c.view.x << "," << c.view.y;
        EXPECT_NEAR(inLayer.x, c.inLayer.x, 1e-3) << c.view.x << "," << c.view.y;
        EXPECT_NEAR(inLayer.y, c.inLayer.y, 1e-3) << c.view.x << "," << c.view.y;
    }

    Vec2 previous, delta;
    // Set after registration and still heard, since the dispatcher calls whatever handler the
    // listener holds at that moment.
    l->onTouchMoved = [&](Touch* t, Event*) {
        previous = t->getPreviousLocation();
        delta = t->getDelta();
    };
    dispatcher()->dispatchTouchBegan(1, {10, 20});
    dispatcher()->dispatchTouchMoved(1, {13, 16});
    EXPECT_EQ(previous, (Vec2{10, 1004}));
    // View y falls from 20 to 16, which in GL is a rise from 1024 - 20 = 1004 to 1008, so the
    // delta's y is +4.
    EXPECT_EQ(delta, (Vec2{3, 4}));
}

// --- Gating --------------------------------------------------------------------------------

struct GateCase {
    const char* what;
    // Both get the dispatcher, the gated node and its two listeners, and use only what their gate
    // needs. open must undo close, as the test taps again afterwards.
    std::function<void(EventDispatcher&, Node*gated, EventListener*touch, EventListener*key)> close, open;
    const char* touchesWhileClosed;
    const char* keysWhileClosed;
    const char* touchesAfterOpening;
    const char* keysAfterOpening;
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }
};

class GateTest : public EventsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ClosedGateDeliversNothing) {
    const GateCase& c = GetParam();
    // Kept in a handle of the test's own, because one case takes the node off the stage and the
    // scene's reference goes with it.
    auto gated = Node::create();
    scene->addChild(gated);
    // Higher than the gated node, so B comes before A until a case changes the order.
    Node* other = addNode(scene, 1);
    EventListener* touch = listenTouches(gated.get(), "A");
    EventListener* key = listenKeys(gated.get(), "A");
    listenTouches(other, "B");
    listenKeys(other, "B");

    c.close(*dispatcher(), gated.get(), touch, key);
    EXPECT_EQ(tap(), c.touchesWhileClosed);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(take(), c.keysWhileClosed);
    c.open(*dispatcher(), gated.get(), touch, key);
    EXPECT_EQ(tap(), c.touchesAfterOpening);
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(take(), c.keysAfterOpening);
}

// The global switch silences both nodes, while the other gates silence only A. Only the last case
// changes the order afterwards: the node returns with z 1, the same as B's, and as the later
// arrival it hears first.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    ::testing::Values(
        GateCase{"the global switch",
                 [](EventDispatcher& d, Node*, EventListener*, EventListener*) { d.setEnabled(false); },
                 [](EventDispatcher& d, Node*, EventListener*, EventListener*) { d.setEnabled(true); }, "",
                 "", "B:began A:began B:ended A:ended", "B:key6 A:key6"},
        GateCase{"the listeners' own flags",
                 [](EventDispatcher&, Node*, EventListener* tl, EventListener* kl) {
                     tl->setEnabled(false);
                     kl->setEnabled(false);
                 },
                 [](EventDispatcher&, Node*, EventListener* tl, EventListener* kl) {
                     tl->setEnabled(true);
                     kl->setEnabled(true);
                 },
                 "B:began B:ended", "B:key6", "B:began A:began B:ended A:ended", "B:key6 A:key6"},
        GateCase{"only the touch listener's flag: the back key still works",
                 [](EventDispatcher&, Node*, EventListener* tl, EventListener*) { tl->setEnabled(false); },
                 [](EventDispatcher&, Node*, EventListener* tl, EventListener*) { tl->setEnabled(true); },
                 "B:began B:ended", "B:key6 A:key6", "B:began A:began B:ended A:ended", "B:key6 A:key6"},
        GateCase{"the node off the stage",
                 [](EventDispatcher&, Node* n, EventListener*, EventListener*) {
                     // Without cleanup the listeners stay registered and are merely silent while
                     // the node is off the stage, so they work again when it returns.
                     n->removeFromParentAndCleanup(false);
                 },
                 // Back on the stage, and now the last arrival: on top.
                 [](EventDispatcher&, Node* n, EventListener*, EventListener*) {
                     Director::getInstance()->getRunningScene()->addChild(n, 1);
                 },
                 "B:began B:ended", "B:key6", "A:began B:began A:ended B:ended", "A:key6 B:key6"}),
    salon_test::NameByWhat());

struct MidGestureCase {
    const char* what;
    bool closeInsideBegan; // else between the began and the end
    bool wholeDispatcher;  // else only the top listener's own flag
    const char* began;
    // Only the ended part. The test puts "low:moved " in front, and an empty string means that
    // neither the move nor the end is heard.
    const char* end;
};

// The game closes a gate inside a touch-began and expects nothing more of that gesture.
TEST_F(EventsTest, GateClosedDuringAGestureDropsTheRestOfIt) {
    const MidGestureCase cases[] = {
        {"whole dispatcher, inside the began", true, true, "top:began", ""},
        {"own flag, inside the began", true, false, "top:began low:began", "low:ended"},
        {"whole dispatcher, after the began", false, true, "top:began low:began", ""},
        {"own flag, after the began", false, false, "top:began low:began", "low:ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nodes of earlier passes stay in the scene. Without this their listeners, which use the
        // same names, would be heard as well.
        dispatcher()->removeAllEventListeners();
        dispatcher()->setEnabled(true);
        listenTouches(addNode(scene, 0), "low");
        EventListener* top = listenTouches(addNode(scene, 1), "top");
        auto close = [&] {
            if (c.wholeDispatcher) {
                dispatcher()->setEnabled(false);
            } else {
                top->setEnabled(false);
            }
        };
        onBegan.clear();
        if (c.closeInsideBegan) onBegan["top"] = close;

        dispatcher()->dispatchTouchBegan(1, {1, 1});
        // Closing the whole dispatcher inside top's began stops that same began before it reaches
        // low. Closing only top's flag lets it go on to low.
        EXPECT_EQ(take(), c.began);
        if (!c.closeInsideBegan) close();
        dispatcher()->dispatchTouchMoved(1, {2, 2});
        dispatcher()->dispatchTouchEnded(1, {2, 2});
        EXPECT_EQ(take(), std::string(c.end).empty() ? "" : std::string("low:moved ") + c.end);
        EXPECT_EQ(dispatcher()->activeTouchCount(), 0u) << "the dropped end still finishes the touch";

        // Opened again, the next tap is whole; nothing of the old gesture comes late.
        onBegan.clear();
        dispatcher()->setEnabled(true);
        top->setEnabled(true);
        EXPECT_EQ(tap(2), "top:began low:began top:ended low:ended");
    }
}

TEST_F(EventsTest, NothingIsDeliveredDuringATransitionOrAfterTheEnd) {
    auto oldLayer = Layer::create();
    scene->addChild(oldLayer);
    listenTouches(oldLayer.get(), "old");
    listenKeys(oldLayer.get(), "old");
    // Finger 1 stays down through the whole fade, so the ends sent during it have a claimer that
    // would hear them if the gate were open.
    dispatcher()->dispatchTouchBegan(1, {1, 1}); // claimed before the fade, ended during it
    EXPECT_EQ(take(), "old:began");

    // The incoming scene registers its listener before it is shown, as a scene's init would.
    auto next = Scene::create();
    auto newLayer = Layer::create();
    next->addChild(newLayer);
    listenTouches(newLayer.get(), "new");
    listenKeys(newLayer.get(), "new");
    director->replaceSceneWithFade(next, 1.0f);

    // The fade starts in the next frame's transition step and lasts 60 frames after it.
    for (int frame = 1; frame <= 61; ++frame) {
        director->tick(kFrame);
        if (frame <= 60) {
            ASSERT_TRUE(director->isInTransition()) << "frame " << frame;
        }
        if (director->isInTransition()) {
            dispatcher()->dispatchTouchEnded(1, {1, 1});
            dispatcher()->dispatchKeyReleased(KeyCode::Back);
            // Another finger, so that both a touch begun before the fade and one begun during it
            // are tried in each of its frames.
            EXPECT_EQ(tap(2), "") << "frame " << frame;
        }
    }
    ASSERT_FALSE(director->isInTransition());
    // The two left are the new layer's touch and key listeners. The old pair is gone once the fade
    // has released the old scene.
    EXPECT_EQ(dispatcher()->listenerCount(), 2u) << "the old scene's listeners went with it";
    EXPECT_EQ(tap(3), "new:began new:ended");

    // No tick follows, so delivery must stop as soon as end() is called and not when the scenes
    // are released.
    director->end();
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(tap(4), "");
}

// --- Removal while delivering --------------------------------------------------------------

TEST_F(EventsTest, BeganHandlerRemovesItsOwnNodeAndAnother) {
    // The probes are created in an inner block so that the scene alone holds them. Each flag then
    // turns true at the moment its node is really destroyed.
    bool topGone = false, midGone = false;
    listenTouches(addNode(scene, 0), "low");
    {
        auto mid = Probe::create(&midGone);
        scene->addChild(mid, 1);
        listenTouches(mid.get(), "mid");
        auto top = Probe::create(&topGone);
        scene->addChild(top, 2);
        listenTouches(top.get(), "top");
    }
    // Children are low, mid, top in order of z. The pointer is borrowed and dangles after the hook
    // has removed mid.
    Node* mid = scene->getChildren()[1];
    onBegan["top"] = [&] {
        Node* self = scene->getChildren().back();
        // Drops the scene's reference to the node whose callback is running. The dispatcher must
        // hold its own until the callback returns, or the setTag() below would touch freed memory.
        self->removeFromParent();
        mid->removeFromParent();
        EXPECT_TRUE(midGone) << "nothing else holds the other node";
        EXPECT_FALSE(topGone) << "the node is kept alive while its own callback runs";
        self->setTag(7); // still usable: a sanitizer build catches a use after free here
    };
    dispatcher()->dispatchTouchBegan(1, {1, 1});
    // mid lies between the two and was due to hear this began next, but it was removed before its
    // turn.
    EXPECT_EQ(take(), "top:began low:began") << "the removed node's listener hears nothing more";
    EXPECT_TRUE(topGone);
    EXPECT_EQ(dispatcher()->listenerCount(), 1u);
    dispatcher()->dispatchTouchEnded(1, {1, 1});
    EXPECT_EQ(take(), "low:ended");
}

TEST_F(EventsTest, ListenersRemovedOrAddedDuringDelivery) {
    Node* low = addNode(scene, 0);
    EventListener* lowListener = listenTouches(low, "low");
    Node* top = addNode(scene, 1);
    listenTouches(top, "top");

    // A listener removed by a move of the same touch hears neither that move nor the end.
    onMoved["top"] = [&] { dispatcher()->removeEventListener(lowListener); };
    // low claims the touch here, so its silence afterwards comes from the removal and not from a
    // declined began.
    dispatcher()->dispatchTouchBegan(1, {1, 1});
    dispatcher()->dispatchTouchMoved(1, {2, 2});
    dispatcher()->dispatchTouchEnded(1, {2, 2});
    EXPECT_EQ(take(), "top:began low:began top:moved top:ended");

    // A listener added by a callback hears the next event, not the current one.
    onMoved.clear();
    bool added = false;
    onBegan["top"] = [&] {
        // top hears two begans in this test. The flag makes sure that only the first one adds a
        // listener.
        if (!std::exchange(added, true)) listenTouches(low, "late");
    };
    // "late" missed the began, so it has not claimed the touch and does not hear its end either.
    EXPECT_EQ(tap(), "top:began top:ended");
    EXPECT_EQ(tap(), "top:began late:began top:ended late:ended");
}

struct DeathCase {
    const char* what;
    // The handle is passed by reference so that a case can release the test's own hold on the
    // node.
    std::function<void(Director*, RefPtr<Node>&)> kill;
};

TEST_F(EventsTest, ListenersDieWithTheirNode) {
    // The cases reach the same end by different ways. With cleanup the listeners go at once,
    // although the test still holds the node. Without cleanup they go only when the node is
    // destroyed. Replacing the scene needs a tick, since the change waits for the next frame.
    const DeathCase cases[] = {
        {"removed with cleanup", [](Director*, RefPtr<Node>& n) { n->removeFromParent(); }},
        {"removed without cleanup, then released",
         [](Director*, RefPtr<Node>& n) {
             n->removeFromParentAndCleanup(false);
             n.reset();
         }},
        {"its scene replaced",
         [](Director* d, RefPtr<Node>&) {
             d->replaceScene(Scene::create());
             d->tick(kFrame);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> node = Node::create();
        // Asks the director for the scene, because a case may have replaced the one the fixture
        // started with.
        director->getRunningScene()->addChild(node);
        // The test's own references keep both listeners alive after they are unregistered, so
        // their state can still be read below.
        RefPtr<EventListener> touch(listenTouches(node.get(), "A"));
        RefPtr<EventListener> key(listenKeys(node.get(), "A"));
        ASSERT_EQ(dispatcher()->listenerCount(), 2u);
        c.kill(director, node);
        EXPECT_EQ(dispatcher()->listenerCount(), 0u);
        EXPECT_FALSE(touch->isRegistered());
        // The listener outlives its tie to the node: the pointer is cleared instead of being left
        // to dangle.
        EXPECT_EQ(key->getNode(), nullptr);
        dispatcher()->dispatchKeyReleased(KeyCode::Back);
        EXPECT_EQ(tap(), "");
    }
}

TEST_F(EventsTest, BackKeyIsCodeSix) {
    listenKeys(addNode(scene, 0), "A");
    dispatcher()->dispatchKeyReleased(KeyCode::Back);
    // Adds no entry, because listenKeys() sets a handler for releases only.
    dispatcher()->dispatchKeyPressed(KeyCode::Back); // the game listens to releases only
    EXPECT_EQ(take(), "A:key6");
}

} // namespace
} // namespace engine::testing
