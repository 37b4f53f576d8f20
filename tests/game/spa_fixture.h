// The spa under the harness: the committed pack's pictures (the tools' sizes decide where their
// tips and reaches are), and a player's hand: pick a tool up from the panel, move it so that
// its held picture (or its brush stamp) lands on given points, let go.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "SpaView.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"
#include "harness.h"

class SpaFixture : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        addCommonSounds();
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(SALON_SOURCE_DIR) / "assets")) {
            const std::string name = entry.path().filename().string();
            const bool spa = name.rfind("SV_", 0) == 0 || name.rfind("MV_Eye", 0) == 0 ||
                             name.rfind("MV_Lips", 0) == 0 || name.rfind("particle_", 0) == 0 ||
                             name.find(".plist") != std::string::npos ||
                             name.find(".mp3") != std::string::npos;
            if (spa) addPackAsset(name);
        }
        for (const char* name : {"panel.png", "Panel_next.png", "Bubble.png", "Drop.png", "brush.png",
                                 "setting_Menu.png", "setting_next.png"})
            addPackAsset(name);
    }

    /// The spa, listening (its 2.0 s are over).
    SpaView* open() {
        engine::Director::getInstance()->runWithScene(SpaView::createScene());
        advance(2.05);
        return spa();
    }
    SpaView* spa() const { return dynamic_cast<SpaView*>(runningScreen()); }

    static engine::Vec2 centreOnScreen(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    /// Taps an arrow and waits out the 1.0 s hold.
    void pressArrow(bool next) {
        const engine::Vec2 at = centreOnScreen(next ? spa()->getNextArrow() : spa()->getPrevArrow());
        tap(at.x, at.y);
        advance(1.05);
    }
    void goToStep(int step) {
        while (spa()->getPanelStep() != step)
            pressArrow(true);
    }

    /// Finger down on panel tool `tool`.
    void pickUp(int tool) {
        const engine::Vec2 at = centreOnScreen(spa()->panelTool(tool));
        touchDown(at.x, at.y);
    }
    /// Moves the finger so that the held picture lands on `target` (the spa layer is the screen
    /// here: no tall-screen squeeze).
    void moveHeldTo(engine::Vec2 target) {
        const engine::Vec2 finger = target - spa()->adjustPosition();
        touchMove(finger.x, finger.y);
    }
    /// The finger's moves that leave the brush's last stamp on each target in turn: the stamp
    /// nearest the previous touch point is the one the markers are tested against.
    void brushOver(int tool, const std::vector<engine::Vec2>& targets) {
        const engine::Size size = spa()->heldTool(tool)->getContentSize();
        const spa::BrushRow& row = spa::kBrushes[tool == spa::kBrush1 ? 0 : 1];
        const engine::Vec2 stamp = spa()->adjustPosition() +
                                   engine::Vec2{-size.width / 2 + row.stampX, size.height / 2 + row.stampY};
        for (engine::Vec2 t : targets) {
            touchMove(t.x - stamp.x, t.y - stamp.y);
            if (spa()->getCurrentTool() != tool) return;
        }
        const engine::Vec2 last = targets.back() - stamp + engine::Vec2{8, 0};
        touchMove(last.x, last.y);
    }
    void lift() {
        const engine::Vec2 at = spa()->getTouchPoint();
        touchUp(at.x, at.y);
    }
    /// Lets go and waits out every hold and step-end change.
    void liftAndSettle() {
        lift();
        advance(1.1);
    }

    static std::vector<engine::Vec2> bubbleHomes(const std::vector<int>& which = {}) {
        std::vector<engine::Vec2> homes;
        for (size_t i = 0; i < spa::kBubbleHomes.size(); ++i) {
            if (which.empty() || std::find(which.begin(), which.end(), static_cast<int>(i)) != which.end())
                homes.push_back(spa::kBubbleHomes[i]);
        }
        return homes;
    }
    /// Each target shifted by `by`.
    static std::vector<engine::Vec2> shifted(std::vector<engine::Vec2> points, engine::Vec2 by) {
        for (engine::Vec2& p : points)
            p += by;
        return points;
    }
    void moveHeldOver(const std::vector<engine::Vec2>& targets) {
        for (engine::Vec2 t : targets) {
            if (spa()->getCurrentTool() == -1) return;
            moveHeldTo(t);
        }
    }

    // --- Whole tools ------------------------------------------------------------------------
    /// The wash cycle's first tool used to its end (the soap or a brush), then the shower and
    /// the towel, each after the one before.
    void washFirst(int tool) {
        pickUp(tool);
        if (tool == spa::kSoap) {
            moveHeldOver(bubbleHomes());
        } else {
            brushOver(tool, bubbleHomes());
        }
        liftAndSettle();
    }
    void shower(int tool) {
        pickUp(tool);
        // The water falls 100 points left of and 25 below the held shower.
        moveHeldOver(shifted(bubbleHomes(), {100, 25}));
        liftAndSettle();
    }
    void towel(int tool) {
        pickUp(tool);
        moveHeldOver(bubbleHomes());
        liftAndSettle();
    }
    /// Both cucumbers laid on the eyes.
    void cucumbers() {
        for (int i = 0; i < 2; ++i) {
            pickUp(spa::kCucumberLeft + i);
            moveHeldTo(spa()->darkCircle(i)->getPosition());
            liftAndSettle();
        }
    }
    /// The whole cycle of a wash step, from the current step.
    void washCycle(int step) {
        goToStep(step);
        const spa::WashCycleRow& cycle = step == 0   ? spa::kWashCycles[0]
                                         : step == 1 ? spa::kWashCycles[1]
                                         : step == 3 ? spa::kWashCycles[2]
                                                     : spa::kWashCycles[3];
        if (step == 5) {
            cucumbers();
        } else {
            washFirst(cycle.first);
        }
        shower(cycle.shower);
        towel(cycle.towel);
    }
    /// A hold tool over its target for its time.
    void holdTool(int tool, engine::Vec2 over, double seconds) {
        pickUp(tool);
        moveHeldTo(over);
        advance(seconds);
        liftAndSettle();
    }
    /// The pimple remover's tip over each pimple.
    void removePimples() {
        pickUp(spa::kPimpleRemover);
        const engine::Size size = spa()->heldTool(spa::kPimpleRemover)->getContentSize();
        for (int i = 0; i < 8 && spa()->getCurrentTool() != -1; ++i)
            moveHeldTo(spa()->pimple(i)->getPosition() - engine::Vec2{-size.width / 2, size.height / 2});
        liftAndSettle();
    }
    /// The tweezers' tip on hair `i`'s middle.
    engine::Vec2 tweezersOnHair(int i) const {
        const engine::Size size = spa()->heldTool(spa::kTweezers)->getContentSize();
        const engine::Rect hair = spa()->eyebrowHair(i)->getBoundingBox();
        return engine::Vec2{hair.midX(), hair.midY()} -
               engine::Vec2{-size.width / 2 + 30, size.height / 2 + 20};
    }
    void pluckHairs(int count) {
        pickUp(spa::kTweezers);
        for (int i = 0; i < count && spa()->getCurrentTool() != -1; ++i) {
            moveHeldTo(tweezersOnHair(i));
            advance(0.25); // the pinch is over
        }
        liftAndSettle();
    }
    void noseStrip() {
        pickUp(spa::kNoseStrip);
        moveHeldTo(spa::kNosePoint);
        liftAndSettle();
        advance(2.1); // the strip slides away and is back on the panel
    }
    /// Every one of the nineteen tools used to its end, step by step.
    void playEverything() {
        washCycle(0);
        washCycle(1);
        goToStep(2);
        holdTool(spa::kSteamer, spa()->faceMask(1)->getPosition(), 2.1);
        removePimples();
        pluckHairs(6);
        washCycle(3);
        goToStep(4);
        noseStrip();
        washCycle(5);
        goToStep(6);
        holdTool(spa::kPowder, spa::kBubbleHomes[5], 1.1);
        holdTool(spa::kShiner, spa()->faceMask(1)->getPosition(), 2.1);
    }
    int doneCount() const {
        int n = 0;
        for (int i = 0; i < spa::kToolCount; ++i)
            n += spa()->isToolDone(i) ? 1 : 0;
        return n;
    }
};
