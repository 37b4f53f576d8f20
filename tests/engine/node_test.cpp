// The scene graph's conventions the game relies on: drawing order by z-order and arrival,
// bounding boxes, layers placed by their corner and scaled about their centre, and touches
// converted into a squeezed layer.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_queue.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "stage_fixture.h"

namespace engine::testing {
namespace {

// The tolerance of 0.01 is needed because scaled and turned boxes come out of float arithmetic,
// while the expected values are rounded by hand: 53.033 stands for (50 + 25) * cos 45.
void expectBox(const Rect& box, const Rect& expected) {
    EXPECT_NEAR(box.origin.x, expected.origin.x, 0.01);
    EXPECT_NEAR(box.origin.y, expected.origin.y, 0.01);
    EXPECT_NEAR(box.size.width, expected.size.width, 0.01);
    EXPECT_NEAR(box.size.height, expected.size.height, 0.01);
}

// --- Drawing order -----------------------------------------------------------------------------

struct Piece {
    // Serves both as the key for finding the node again and as the word in the expected string, so
    // names must differ within one case.
    const char* name;
    // A parent has to be listed before its children: the loop looks it up among the nodes made so
    // far, and at() throws for a name that is not there yet.
    const char* parent; // nullptr: a child of the scene
    int z;
    float globalZ = 0.0f;
};

struct OrderCase {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<std::pair<const char*, int>> reorders; // setLocalZOrder, in this order, after all are added
    const char* expected;                              // names in drawing order
};

class DrawingOrderTest : public StageTest {};

// The order is read back from the render queue rather than from the child lists. Each piece is an
// opaque layer with its own red value, so the red of a drawn quad tells which piece it belongs to.
TEST_F(DrawingOrderTest, FollowsZOrderThenArrival) {
    const std::vector<OrderCase> cases = {
        {"one z-order: in order of arrival",
         {{"A", nullptr, 0}, {"B", nullptr, 0}, {"C", nullptr, 0}},
         {},
         "A B C"},
        {"z-order first", {{"A", nullptr, 5}, {"B", nullptr, -1}, {"C", nullptr, 0}}, {}, "B C A"},
        {"setting the same z-order puts a node last among its z",
         {{"A", nullptr, 0}, {"B", nullptr, 0}, {"C", nullptr, 0}, {"D", nullptr, 1}},
         {{"A", 0}},
         "B C A D"},
        {"a new z-order puts it last among the siblings of that z",
         {{"A", nullptr, 0}, {"B", nullptr, 1}, {"C", nullptr, 1}, {"D", nullptr, 2}},
         {{"A", 1}},
         "B C A D"},
        {"several reorders keep their own order",
         {{"A", nullptr, 0}, {"B", nullptr, 0}, {"C", nullptr, 0}},
         {{"B", 3}, {"A", 3}, {"C", 3}},
         "B A C"},
        {"children with a negative z-order are drawn before their parent",
         {{"P", nullptr, 0}, {"above", "P", 1}, {"below", "P", -1}, {"level", "P", 0}, {"Q", nullptr, 0}},
         {},
         "below P level above Q"},
        {"global z-order sorts across the whole scene first",
         {{"P", nullptr, 0},
          {"top", "P", -5, 1.0f},
          {"child", "P", 0},
          {"Q", nullptr, 0},
          {"under", nullptr, 9, -1.0f}},
         {},
         "under P child Q top"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, Node*> nodes;
        std::map<uint8_t, std::string> byColour;
        uint8_t colour = 0;
        for (const Piece& p : c.pieces) {
            // Steps of 10 give 10, 20, 30 and so on. With five pieces at most the value stays far
            // from wrapping at 256, and alpha 255 means that premultiplying would not change it.
            colour = static_cast<uint8_t>(colour + 10);
            auto layer = ColorLayer::create({colour, 0, 0, 255}, 4, 4);
            layer->setGlobalZOrder(p.globalZ);
            (p.parent ? nodes.at(p.parent) : scene)->addChild(layer, p.z);
            // A plain pointer is enough, as the tree holds the node once it is added; the local
            // reference ends with this pass of the loop.
            nodes[p.name] = layer.get();
            byColour[colour] = p.name;
        }
        // Runs after the last addChild, so the arrival order is already settled. With A, B, C at z
        // 0, setting A to 0 again moves it behind C although the value is the same.
        for (const auto& [name, z] : c.reorders)
            nodes.at(name)->setLocalZOrder(z);
        // The queue is filled by drawing, so one frame has to run before there is an order to
        // read.
        frames(1);
        std::string drawn;
        const RenderQueue& queue = director->getRenderQueue();
        for (const DrawCommand& cmd : queue.commands()) {
            // One command can hold the quads of several layers, so the names are collected per
            // quad and not per command.
            for (uint32_t i = 0; i < cmd.quadCount; ++i) {
                drawn += (drawn.empty() ? "" : " ") +
                         byColour.at(queue.quads()[cmd.firstQuad + i].corners[0].color.r);
            }
        }
        EXPECT_EQ(drawn, c.expected);
        // Empties the scene for the next case; leftovers would be drawn too, and their colours
        // would be taken for the new pieces.
        scene->removeAllChildren();
    }
}

// --- Bounding boxes ----------------------------------------------------------------------------

struct BoxCase {
    const char* what;
    // Called inside the loop, so a failure while the node is built is reported under the case's
    // name too.
    std::function<RefPtr<Node>()> make;
    Rect expected;
};

// The change runs last, on a node that already has its size, anchor and position. Without the
// check, calling the empty default function would throw.
RefPtr<Node> box(Size size, Vec2 anchor, Vec2 position, const std::function<void(Node&)>& change = {}) {
    auto n = Node::create();
    n->setContentSize(size);
    n->setAnchorPoint(anchor);
    n->setPosition(position);
    if (change) change(*n);
    return n;
}

class BoundingBoxTest : public StageTest {};

// A point p of the node lands at position + scale * (p - anchor * size), turned about the anchor.
// The box is the smallest upright rectangle around the four corners, with its width and height
// never negative.
TEST_F(BoundingBoxTest, IsTheContentRectangleInTheParentsSpace) {
    const Size s{100, 50};
    const Vec2 centre{0.5f, 0.5f};
    const std::vector<BoxCase> cases = {
        {"a node: anchor at its lower left",
         [&] {
             return box(s, {0, 0}, {10, 20});
         },
         {10, 20, 100, 50}},
        {"anchored at its centre",
         [&] {
             return box(s, centre, {200, 300});
         },
         {150, 275, 100, 50}},
        {"scaled about its anchor",
         [&] {
             // The centre stays at (200, 300) and the half sizes double to 100 and 50, which puts
             // the lower left at (100, 250).
             return box(s, centre, {200, 300}, [](Node& n) { n.setScale(2); });
         },
         {100, 250, 200, 100}},
        {"scaled per axis",
         [&] {
             return box(s, centre, {200, 300}, [](Node& n) { n.setScale(0.5f, 2.0f); });
         },
         {175, 250, 50, 100}},
        {"scale 0 collapses to its anchor point",
         [&] {
             return box(s, centre, {200, 300}, [](Node& n) { n.setScale(0); });
         },
         {200, 300, 0, 0}},
        {"mirrored about its centre: the same box",
         [&] {
             return box(s, centre, {200, 300}, [](Node& n) { n.setScaleX(-1); });
         },
         {150, 275, 100, 50}},
        {"mirrored about its lower left: the box flips to the left",
         [&] {
             // The x range runs from 10 - 100 = -90 to 10; the box is given from its smaller end
             // with a positive width.
             return box(s, {0, 0}, {10, 20}, [](Node& n) { n.setScaleX(-1); });
         },
         {-90, 20, 100, 50}},
        {"mirrored upside down",
         [&] {
             // The node hangs down from y = 20 by 50 * 2 = 100, so the box starts at -80.
             return box(s, {0, 0}, {10, 20}, [](Node& n) { n.setScaleY(-2); });
         },
         {10, -80, 100, 100}},
        {"turned 90 degrees",
         [&] {
             return box(s, centre, {200, 300}, [](Node& n) { n.setRotation(90); });
         },
         {175, 250, 50, 100}},
        {"turned 45 degrees",
         [&] {
             // Both half sizes add to each half extent: (50 + 25) * 0.7071 = 53.033.
             return box(s, centre, {0, 0}, [](Node& n) { n.setRotation(45); });
         },
         {-53.033f, -53.033f, 106.066f, 106.066f}},
        {"the x angle leans the y axis clockwise",
         [&] {
             // The upper edge moves to the right by 50 * sin 30 = 25, which widens the box to 125,
             // and its height drops to 50 * cos 30 = 43.301.
             return box(s, {0, 0}, {0, 0}, [](Node& n) { n.setRotationSkewX(30); });
         },
         {0, 0, 125, 43.301f}},
        {"the y angle turns the x axis clockwise",
         [&] {
             // The right end of the lower edge goes to (86.603, -50) while the left edge stays
             // upright, so y runs from -50 to 50.
             return box(s, {0, 0}, {0, 0}, [](Node& n) { n.setRotationSkewY(30); });
         },
         {0, -50, 86.603f, 100}},
        {"scaled and turned",
         [&] {
             // Shows that the scale comes before the turn: 200 by 50 turned is 50 by 200. The
             // other way round the box would be 100 by 100.
             return box(s, centre, {0, 0}, [](Node& n) {
                 n.setScale(2, 1);
                 n.setRotation(-90);
             });
         },
         {-25, -100, 50, 200}},
        {"anchor not counted for positioning: placed by its lower left",
         [&] {
             return box(s, centre, {10, 10}, [](Node& n) { n.setIgnoreAnchorPointForPosition(true); });
         },
         {10, 10, 100, 50}},
        {"... and still scaled about its anchor",
         [&] {
             // The lower left is placed at (10, 10), which puts the centre at (60, 35). Doubling
             // about that centre gives 60 - 100 = -40 and 35 - 50 = -15.
             return box(s, centre, {10, 10}, [](Node& n) {
                 n.setIgnoreAnchorPointForPosition(true);
                 n.setScale(2);
             });
         },
         {-40, -15, 200, 100}},
        {"a layer is the design area, placed by its lower left",
         [] { return RefPtr<Node>(Layer::create()); },
         {0, 0, 768, 1024}},
        {"a layer squeezed to 0.8 vertically shrinks about its centre",
         [] {
             // The centre is at y = 512, and 512 - 0.8 * 512 = 102.4 is the new bottom edge.
             auto l = Layer::create();
             l->setScale(1.0f, 0.8f);
             return RefPtr<Node>(l);
         },
         {0, 102.4f, 768, 819.2f}},
        {"a moved layer",
         [] {
             auto l = Layer::create();
             l->setPosition(0, 130);
             return RefPtr<Node>(l);
         },
         {0, 130, 768, 1024}},
        {"a colour layer of its own size, scaled about its centre",
         [] {
             // The centre lies at (50 + 100, 60 + 50) = (150, 110); half of the halved size is 50
             // by 25, so the corner is (100, 85).
             auto l = ColorLayer::create({0, 0, 0, 255}, 200, 100);
             l->setPosition(50, 60);
             l->setScale(0.5f);
             return RefPtr<Node>(l);
         },
         {100, 85, 100, 50}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Node> n = c.make();
        expectBox(n->getBoundingBox(), c.expected);
    }
}

// The two layer defaults belong together: the centred anchor sets the point it is scaled about,
// and the ignore flag keeps that anchor from shifting where it is placed. A plain node has
// neither.
TEST_F(BoundingBoxTest, LayerAnchorDefaults) {
    auto layer = Layer::create();
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), Size(768, 1024));
    auto node = Node::create();
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(node->isIgnoreAnchorPointForPosition());
}

// --- Touches in a squeezed layer ---------------------------------------------------------------

struct TouchCase {
    Vec2 view;    // where the finger is, in view coordinates (origin top left)
    Vec2 inLayer; // the point in the layer's own space
};

class SqueezedLayerTest : public StageTest {};

TEST_F(SqueezedLayerTest, TouchLandsWhereTheLayerDrewIt) {
    // A tall screen: the layer is squeezed to 0.8 along its height about its centre (y = 512).
    auto layer = Layer::create();
    layer->setScale(1.0f, 0.8f);
    scene->addChild(layer);
    const TouchCase cases[] = {
        {{384, 512}, {384, 512}},  // the centre stays
        {{0, 1024}, {0, -128}},    // the bottom of the screen is below the layer's bottom edge
        {{768, 0}, {768, 1152}},   // the top of the screen is above its top edge
        {{100, 112}, {100, 1012}}, // a button near the top
        {{700, 921.6f}, {700, 0}}, // the layer's own bottom edge
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view (" << c.view.x << ", " << c.view.y << ")");
        // Flips y, as view coordinates count down from the top: view y 112 becomes 1024 - 112 =
        // 912. The layer then undoes its squeeze, 512 + (912 - 512) / 0.8 = 1012.
        const Vec2 gl = director->convertToGL(c.view);
        const Vec2 p = layer->convertToNodeSpace(gl);
        EXPECT_NEAR(p.x, c.inLayer.x, 0.01);
        EXPECT_NEAR(p.y, c.inLayer.y, 0.01);
        // The way back has to give the starting point again, so that the two conversions stay
        // inverses of each other.
        const Vec2 back = layer->convertToWorldSpace(p);
        EXPECT_NEAR(back.x, gl.x, 0.01);
        EXPECT_NEAR(back.y, gl.y, 0.01);
    }

    // A button placed in the layer is hit where it shows on screen, not where it would be unsqueezed.
    auto button = Node::create();
    button->setContentSize({100, 60});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(384, 1000);
    layer->addChild(button);
    const float shownY = 512 + (1000 - 512) * 0.8f; // 902.4 on screen
    // Takes a height measured from the bottom of the screen. It is turned into view coordinates
    // first, so the test goes through the same conversions as a real touch.
    auto hits = [&](float screenY) {
        return button->getBoundingBox().containsPoint(
            layer->convertToNodeSpace(director->convertToGL({384, 1024 - screenY})));
    };
    EXPECT_TRUE(hits(shownY));
    // The button reaches 30 points up from its centre in the layer, which is 24 on screen. 29
    // layer points are still inside, 31 on the next line are not.
    EXPECT_TRUE(hits(shownY + 0.8f * 29));
    EXPECT_FALSE(hits(shownY + 0.8f * 31));
    // Screen height 1020 is 512 + 508 / 0.8 = 1147 in the layer, well above the button's top edge
    // at 1030.
    EXPECT_FALSE(hits(1000 + 20)) << "where the button would be without the squeeze";
}

// A node hidden by a scale of 0 has no touch area: a point taken into its space (or into the
// space of a child of it) lies in no rectangle, wherever the finger is.
TEST_F(SqueezedLayerTest, NothingLandsInANodeScaledToNothing) {
    const struct {
        const char* what;
        Vec2 scale;
        // Tells which of the two nodes takes the scale; the touch is converted into the button's
        // space either way.
        bool onParent;
    } cases[] = {
        {"scale 0", {0, 0}, false},
        {"x scale 0", {0, 1}, false},
        {"y scale 0", {1, 0}, false},
        {"inside a parent at scale 0", {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parent = Node::create();
        parent->setPosition(100, 100);
        auto button = Node::create();
        button->setContentSize({100, 60});
        button->setPosition(50, 50);
        parent->addChild(button);
        scene->addChild(parent);
        (c.onParent ? parent.get() : button.get())->setScale(c.scale.x, c.scale.y);
        // At full size the button would cover x 150 to 250 and y 150 to 210, so the first point is
        // its corner and the third its centre. The other two lie away from it.
        for (const Vec2 screen : {Vec2{150, 150}, Vec2{0, 0}, Vec2{200, 180}, Vec2{700, 900}}) {
            // A scale of 0 has no inverse, so no real point answers to the finger. The result must
            // still fall outside the content rectangle and not, say, on its origin, which counts
            // as inside.
            const Vec2 p = button->convertToNodeSpace(screen);
            EXPECT_FALSE((Rect{0, 0, 100, 60}.containsPoint(p)))
                << "(" << screen.x << ", " << screen.y << ") -> (" << p.x << ", " << p.y << ")";
        }
        parent->removeFromParent();
    }
}

// The box of a node at scale 0 still stands at the node's position; it must not catch a touch
// there, nor anywhere on its border.
TEST(RectTest, AnEmptyBoxContainsNoPoint) {
    // A box with no width or no height holds nothing, not even its own corner. Otherwise the
    // border counts on both ends: (10, 10) and (60, 30) are inside, 60.01 is not.
    const struct {
        Rect box;
        Vec2 point;
        bool inside;
    } cases[] = {
        {{384, 872, 0, 0}, {384, 872}, false}, {{10, 10, 0, 50}, {10, 30}, false},
        {{10, 10, 50, 0}, {30, 10}, false},    {{10, 10, 50, 20}, {10, 10}, true},
        {{10, 10, 50, 20}, {60, 30}, true},    {{10, 10, 50, 20}, {60.01f, 30}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.box.containsPoint(c.point), c.inside)
            << "box (" << c.box.origin.x << ", " << c.box.origin.y << ", " << c.box.size.width << ", "
            << c.box.size.height << "), point (" << c.point.x << ", " << c.point.y << ")";
    }
    // The same check through a real node: scaled to 0 about its top middle, its box shrinks to the
    // point (384, 872), the first row of the table.
    auto sprite = Node::create();
    sprite->setContentSize({80, 80});
    sprite->setAnchorPoint({0.5f, 1.0f});
    sprite->setPosition(384, 872);
    sprite->setScale(0);
    EXPECT_FALSE(sprite->getBoundingBox().containsPoint({384, 872}));
}

} // namespace
} // namespace engine::testing
