// The wash cycles of panel steps 0, 1, 3 and 5: a first tool (the soap, a face-pack brush, the
// cucumbers), then the shower, then the towel, each available once the one before has finished.
// The towel's end takes the cycle's blemish away and marks its tools as done.
#include "GameGlobals.h"
#include "SpaView.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/base/rect.h"
#include "engine/scene/canvas.h"

using namespace engine;
using namespace spa;

namespace {

// The water's reach from the held shower, and the towel's from the held towel.
constexpr Vec2 kWaterCorner{-125, -50};
constexpr Size kWaterSize{50, 50};
constexpr Vec2 kTowelCorner{-30, -30};
constexpr Size kTowelSize{60, 70};
// Each new drop thins the step's face pack by this much, down to nothing below kPackFloor.
constexpr int kPackFade = 6, kPackFloor = 16;
// Each drop wiped fades the dirt or the blackheads by this much.
constexpr int kBlemishFade = 2;
constexpr float kFinishedHold = 1.0f;
// A cucumber lies this far above its dark circle; when the shower is over they fall away.
constexpr Vec2 kOnTheEye{0, 25};
constexpr Vec2 kFallAway{0, -1500};
constexpr float kFallTime = 0.7f;

void fadeBy(Sprite* sprite, int amount) {
    if (sprite->getOpacity() != 0)
        sprite->setOpacity(static_cast<uint8_t>(std::max(0, sprite->getOpacity() - amount)));
}

} // namespace

const WashCycleRow& SpaView::cycleOf(int tool) const {
    for (const WashCycleRow& cycle : kWashCycles) {
        if (cycle.first == tool || cycle.shower == tool || cycle.towel == tool) return cycle;
    }
    return kWashCycles.back(); // the second cucumber
}

void SpaView::brushMoved(const BrushRow& brush) {
    const Size size = held()->getContentSize();
    const Vec2 stamp{-size.width / 2 + brush.stampX, size.height / 2 + brush.stampY};
    drawTexture(touchPoint, previousTouchPoint, adjustPosition() + stamp);

    // The stamp nearest the previous touch point must pass over every marker.
    bool pending = false;
    for (auto& b : bubbles) {
        if (brushSprite->getBoundingBox().intersectsRect(b->getBoundingBox())) {
            b->setTag(kBubbleTouched);
            rubSound(kBrushRub, brush.rubDelay);
        }
        if (b->getTag() != kBubbleTouched) pending = true;
    }
    if (pending) return;
    praiseFinishedTool(false);
    toolTouchEnd();
    // The whole pack shows.
    canvas->clear(0, 0, 0, 0);
    HoldTouchOFF(kFinishedHold);
    stepEnd(brush.tool);
}

void SpaView::soapMoved() {
    bool pending = false;
    for (auto& b : bubbles) {
        if (held()->getBoundingBox().intersectsRect(b->getBoundingBox()) && b->getOpacity() == 0) {
            foamBubble(b.get());
            rubSound(kSoapRub, kSoapRubDelay);
        }
        if (b->getTag() != kBubbleTouched) pending = true;
    }
    if (pending) return;
    praiseFinishedTool(false);
    toolTouchEnd();
    HoldTouchOFF(kFinishedHold);
    stepEnd(kSoap);
}

void SpaView::showerMoved() {
    const int shower = currentTool;
    Sprite* pack = faceMask(cycleOf(shower).facePack);
    const Rect water{held()->getPosition() + kWaterCorner, kWaterSize};
    bool pending = false;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        Sprite* b = bubbles[i].get();
        if (water.intersectsRect(b->getBoundingBox()) && b->getTag() != kBubbleDrop) {
            wetBubble(static_cast<int>(i));
            if (pack) {
                // A pack nearly rinsed away ends the rinse with this drop.
                if (pack->getOpacity() >= kPackFloor) {
                    pack->setOpacity(static_cast<uint8_t>(pack->getOpacity() - kPackFade));
                    pending = true;
                } else {
                    pack->setOpacity(0);
                    pending = false;
                }
            }
        }
        if (b->getTag() != kBubbleDrop) pending = true;
    }
    if (pending) return;

    praiseFinishedTool(true);
    for (Sprite* mask : {faceMask1, faceMask2, faceMask3})
        mask->setOpacity(0);
    if (shower == kShower5) {
        for (auto& circle : darkCircles)
            circle->setTag(kCircleOff);
        setBubbleTags(kBubbleOff);
        stepEnd(shower);
        startEyeBlink();
        for (int cucumber : {kCucumberLeft, kCucumberRight})
            toolsInUse[static_cast<size_t>(cucumber)]->runAction(MoveBy::create(kFallTime, kFallAway));
    } else {
        stepEnd(shower);
    }
    toolTouchEnd();
    HoldTouchOFF(kFinishedHold);
}

void SpaView::towelMoved() {
    const int towel = currentTool;
    const WashCycleRow& cycle = cycleOf(towel);
    Sprite* blemish = cycle.blemish == Blemish::Dust        ? dustSprite
                      : cycle.blemish == Blemish::BlackDots ? blackDotsSprite
                                                            : nullptr;
    const Rect reach{held()->getPosition() + kTowelCorner, kTowelSize};
    bool pending = false;
    for (auto& b : bubbles) {
        if (reach.intersectsRect(b->getBoundingBox()) && b->getOpacity() == 255) {
            b->setOpacity(0);
            rubSound(kTowelRub, kTowelRubDelay);
            if (blemish) fadeBy(blemish, kBlemishFade);
        }
        if (b->getOpacity() == 255) pending = true;
    }
    if (pending) return;

    praiseFinishedTool(true);
    if (blemish) blemish->setOpacity(0);
    if (towel == kTowel5) {
        for (auto& circle : darkCircles)
            circle->setTag(kCircleOff);
        setBubbleTags(kBubbleOff);
    }
    if (cycle.towelStopsPanelActions) {
        panelTools[static_cast<size_t>(towel)]->stopAllActions();
        panelTools[static_cast<size_t>(cycle.first)]->stopAllActions();
    }
    for (int flag : cycle.doneFlags) {
        if (flag >= 0) toolDone[static_cast<size_t>(flag)] = true;
    }
    stepEnd(towel);
    toolTouchEnd();
    HoldTouchOFF(kFinishedHold);
}

void SpaView::cucumberMoved() {
    Sprite* cucumber = held();
    for (auto& circle : darkCircles) {
        if (!circle->getBoundingBox().containsPoint(cucumber->getPosition()) ||
            circle->getTag() == kCircleCovered)
            continue;
        playSound("Color fill tap.mp3");
        stopEyeBlink(false);
        circle->setTag(kCircleCovered);
        cucumber->setLocalZOrder(8);
        cucumber->setPosition(circle->getPosition() + kOnTheEye);
        // It stays on the eye: no flight back when the finger lifts.
        currentTool = -1;
        break;
    }
    if (darkCircles[0]->getTag() != kCircleCovered || darkCircles[1]->getTag() != kCircleCovered) return;

    setBubbleTags(kBubbleOff);
    playSFX("");
    for (auto& circle : darkCircles)
        circle->setOpacity(0);
    StopSFX();
    Appreciation();
    HoldTouchOFF(kFinishedHold);
    setParticle(this, screenCentre(), false);
    plates[kSoapPlate]->setOpacity(Opacity::kSpaDimmed);
    panelTools[kShower5]->setOpacity(Opacity::kEnabled);
}

void SpaView::stepEnd(int tool) {
    for (const StepEndRow& row : kStepEnds) {
        if (row.tool != tool) continue;
        // Later than the tool's own return to the panel, so these opacities are the last word.
        backgroundSprite->runAction(Sequence::create(DelayTime::create(kStepEndDelay),
                                                     CallFunc::create([this, &row] { applyStepEnd(row); })));
        return;
    }
}

void SpaView::applyStepEnd(const StepEndRow& row) {
    if (row.stopsEffect) StopSFX();
    for (int stopped : row.stopActions) {
        if (stopped >= 0) panelTools[static_cast<size_t>(stopped)]->stopAllActions();
    }
    if (row.soapPlateOpacity >= 0) plates[kSoapPlate]->setOpacity(static_cast<uint8_t>(row.soapPlateOpacity));
    for (const ToolOpacity& change : row.opacities) {
        if (change.tool >= 0)
            panelTools[static_cast<size_t>(change.tool)]->setOpacity(static_cast<uint8_t>(change.opacity));
    }
}
