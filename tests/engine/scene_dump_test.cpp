// The dump of the running scene: every key, drawing order with global z-order, parents and boxes.
#include "engine/runner/scene_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/actions/action.h"
#include "engine/scene/sprite.h"
#include "picture_folder.h"
#include "platform_support.h"

namespace {

using engine::Node;
using engine::RefPtr;
using Json = nlohmann::ordered_json;

// An action that only takes time, so that a node has something running.
class Hold : public engine::ActionInterval {
public:
    static RefPtr<Hold> create(float seconds) { return RefPtr<Hold>(new Hold(seconds)); }
    void update(float) override {}

private:
    explicit Hold(float seconds) : ActionInterval(seconds) {}
};

using salon_test::demo::PlayLayer;
namespace demo = salon_test::demo;

class SceneDumpTest : public testing::Test {
protected:
    Node* add(Node* parent, RefPtr<Node> node, int z) {
        parent->addChild(node, z);
        return node.get();
    }
    Json dump() { return Json::parse(engine::dumpScene(stage.director->getRunningScene())); }

    salon_test::LogCapture log;
    salon_test::RunnerStage stage;
};

TEST_F(SceneDumpTest, NodesComeInDrawingOrderWithEveryKey) {
    // Arrival order on the layer: d (global z 5), e (hidden), a (z 1, with child c at z -1), b (z -1).
    Node* d = add(stage.layer, Node::create(), 0);
    d->setGlobalZOrder(5);
    Node* e = add(stage.layer, Node::create(), 0);
    e->setVisible(false);
    e->setOpacity(128);
    e->setRotationSkewX(30);
    e->setRotationSkewY(-15);
    Node* a = add(stage.layer, Node::create(), 1);
    a->setTag(7);
    a->setContentSize({40, 20});
    a->setAnchorPoint({0.5f, 0.5f});
    a->setPosition(100, 50);
    a->setScale(2);
    Node* c = add(a, Node::create(), -1);
    c->setContentSize({10, 10});
    c->setPosition(10, 10);
    auto sprite = engine::Sprite::create("missing/hair.png");
    add(stage.layer, sprite, -1);
    // The host's banner squeeze: the whole scene at 0.8 of its height, about its centre.
    stage.scene->setScaleY(0.8f);
    stage.run();
    a->runAction(Hold::create(1));

    // Visit order is b, d, e, c, a; the global z-order then moves d last.
    const Json j = dump();
    EXPECT_EQ(j["scene"], "PlayLayer");
    const auto sized = [](const char* text, engine::Size s) {
        // The sprite shows the placeholder picture, whatever size that is; its centre is at 0, 0.
        Json n = Json::parse(text);
        n["box"] = {-s.width / 2, -s.height / 2, s.width, s.height};
        n["screen"] = {-s.width / 2, 512 + (-s.height / 2 - 512) * 0.8, s.width, s.height * 0.8};
        return n;
    };
    const engine::Size picture = sprite->getContentSize();
    const std::vector<Json> expected = {
        sized(R"({"type":"Sprite","picture":"missing/hair.png","x":0,"y":0,"anchor":[0.5,0.5],"sx":1,"sy":1,
                  "rot":[0,0],"opacity":255,"visible":true,"z":-1,"gz":0,"tag":-1,"actions":0,"box":0,
                  "screen":0,"depth":0,"parent":-1})",
              picture),
        Json::parse(R"({"type":"Node","x":0,"y":0,"anchor":[0,0],"sx":1,"sy":1,"rot":[30,-15],"opacity":128,
                        "visible":false,"z":0,"gz":0,"tag":-1,"actions":0,"box":[0,0,0,0],
                        "screen":[0,102.4,0,0],"depth":0,"parent":-1})"),
        Json::parse(R"({"type":"Node","x":10,"y":10,"anchor":[0,0],"sx":1,"sy":1,"rot":[0,0],"opacity":255,
                        "visible":true,"z":-1,"gz":0,"tag":-1,"actions":0,"box":[10,10,10,10],
                        "screen":[80,142.4,20,16],"depth":1,"parent":3})"),
        Json::parse(
            R"({"type":"Node","x":100,"y":50,"anchor":[0.5,0.5],"sx":2,"sy":2,"rot":[0,0],"opacity":255,
                        "visible":true,"z":1,"gz":0,"tag":7,"actions":1,"box":[60,30,80,40],
                        "screen":[60,126.4,80,32],"depth":0,"parent":-1})"),
        Json::parse(R"({"type":"Node","x":0,"y":0,"anchor":[0,0],"sx":1,"sy":1,"rot":[0,0],"opacity":255,
                        "visible":true,"z":0,"gz":5,"tag":-1,"actions":0,"box":[0,0,0,0],
                        "screen":[0,102.4,0,0],"depth":0,"parent":-1})"),
    };
    ASSERT_EQ(j["nodes"].size(), expected.size()) << j.dump();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(j["nodes"][i], expected[i]) << "node " << i;
    EXPECT_EQ(engine::dumpScene(stage.scene.get()).find('\n'), std::string::npos) << "one line";
}

namespace game::screens {
class MainScreen : public salon_test::demo::PlayLayer {};
} // namespace game::screens

TEST_F(SceneDumpTest, TheSceneIsNamedAfterItsLayer) {
    EXPECT_EQ(engine::sceneTraceName(stage.scene.get()), "PlayLayer");
    const Json none = Json::parse(engine::dumpScene(nullptr));
    EXPECT_EQ(none["scene"], nullptr);
    EXPECT_EQ(none["nodes"], Json::array());
    EXPECT_EQ(none["textures"]["screen_bytes"], 0);

    // A game subclass reports its own class name, without namespaces, and its engine type.
    game::screens::MainScreen screen;
    EXPECT_EQ(engine::nodeClassName(screen), "MainScreen");
    EXPECT_STREQ(screen.engineTypeName(), "Layer");

    // The first child that is a layer names the scene; without one, the scene's own class does,
    // and the scene's children are the nodes.
    auto bare = engine::Scene::create();
    auto sprite = engine::Sprite::create("missing/face.png");
    bare->addChild(sprite);
    EXPECT_EQ(engine::sceneTraceName(bare.get()), "Scene");
    const Json j = Json::parse(engine::dumpScene(bare.get()));
    ASSERT_EQ(j["nodes"].size(), 1u);
    EXPECT_EQ(j["nodes"][0]["type"], "Sprite");
    EXPECT_EQ(j["nodes"][0]["depth"], 0);
    bare->addChild(engine::ColorLayer::create({0, 0, 0, 255}));
    bare->addChild(demo::PlayLayer::create());
    EXPECT_EQ(engine::sceneTraceName(bare.get()), "ColorLayer");
}

TEST_F(SceneDumpTest, TexturesCountWhatIsHeldAgainstWhatTheScreenShows) {
    engine::testing::PictureFolder pictures;
    pictures.picture("MS_a.png", 20, 10, {255, 0, 0, 128});
    pictures.picture("MS_b.png", 30, 10, {0, 255, 0, 128});
    pictures.picture("MS_gone.png", 40, 40, {0, 0, 255, 128});
    add(stage.layer, engine::Sprite::create("MS_a.png"), 0);
    add(stage.layer, engine::Sprite::create("MS_a.png"), 0);
    Node* b = add(stage.layer, engine::Sprite::create("MS_b.png"), 0);
    Node* gone = add(stage.layer, engine::Sprite::create("MS_gone.png"), 0);
    stage.run();
    stage.director->tick(1.0f / 60.0f);
    gone->removeFromParent(); // still held by the cache until the next scene change
    b->setVisible(false);     // hidden, but the screen still uses it

    const Json t = dump()["textures"];
    EXPECT_EQ(t["count"], 3);
    EXPECT_EQ(t["screen_bytes"], (20 * 10 + 30 * 10) * 4);
    // No GPU here: the decoded pages stay on the CPU side, all three pictures in one page.
    EXPECT_EQ(t["gpu_bytes"], 0);
    const size_t held = t["cpu_bytes"];
    EXPECT_GE(held, size_t{(20 * 10 + 30 * 10 + 40 * 40) * 4});
    EXPECT_LE(held, size_t{(20 * 10 + 30 * 10 + 40 * 40) * 4 * 3 / 2});
}

} // namespace
