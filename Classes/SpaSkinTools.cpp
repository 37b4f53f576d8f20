// The tools of panel steps 2, 4 and 6, each usable on its own: the hold tools (steamer, shiner,
// powder) finish when held over their target long enough, the pick tools (pimple remover,
// tweezers) when enough blemishes have been touched with their tip, and the nose strip when it
// is dropped onto the nose.
#include "GameGlobals.h"
#include "SpaView.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/particles/particle_system.h"

using namespace engine;
using namespace spa;

namespace {

constexpr float kPimpleFrame = 0.05f, kPimpleFade = 0.3f;
constexpr float kPinchFrame = 0.1f;
// A plucked hair turns once while it falls 200 points and fades.
constexpr float kHairTurn = 1.0f, kHairFall = 0.9f, kHairFade = 0.2f;
constexpr Vec2 kHairDrop{0, -200};
// The tweezers' tip from the top-left corner of their picture.
constexpr Vec2 kTweezersTip{30, 20};
// The strip stays on for a second, then slides off the screen while it fades.
constexpr float kStripStays = 1.0f, kStripLeaves = 1.0f;
constexpr Vec2 kStripSlide{0, -1000};

} // namespace

void SpaView::holdToolMoved(const HoldToolRow& row) {
    Sprite* picture = held();
    particlesOf(row.tool)->setPosition(picture->getPosition() + row.particleOffset);

    bool over = false;
    if (row.overBubbles) {
        for (auto& b : bubbles) {
            if (picture->getBoundingBox().intersectsRect(b->getBoundingBox())) {
                over = true;
                break;
            }
        }
    } else {
        // faceMask1's box is the face area, whether the pack shows or not.
        over = picture->getBoundingBox().intersectsRect(faceMask1->getBoundingBox());
    }
    if (!over) {
        // Leaving the target starts the time again.
        picture->stopAllActions();
        return;
    }
    // While the held picture runs its delay, the tool is being timed.
    if (picture->getNumberOfRunningActions() > 0) return;
    const int tool = row.tool;
    picture->runAction(Sequence::create(DelayTime::create(row.seconds),
                                        CallFunc::create([this, tool] { holdToolEnd(tool); })));
}

void SpaView::holdToolEnd(int tool) {
    // The looping blower or sparkle sound is the tracked effect: the end silences it.
    if (tool == kSteamer) {
        StopSFX();
        playSFX("");
        Appreciation();
        setParticle(this, screenCentre(), false);
    } else {
        praiseFinishedTool(true);
    }
    toolDone[static_cast<size_t>(tool)] = true;
    toolTouchEnd();
}

void SpaView::pimpleRemoverMoved() {
    if (toolDone[kPimpleRemover]) return;
    const Sprite* picture = held();
    const Size size = picture->getContentSize();
    const Vec2 tip = picture->getPosition() + Vec2{-size.width / 2, size.height / 2};
    bool pending = false;
    for (auto& pimple : pimples) {
        if (pimple->getBoundingBox().containsPoint(tip) && pimple->getOpacity() == 255) {
            playSound("Pimple push.mp3");
            // Treated: it pops, then fades away.
            pimple->setOpacity(254);
            std::vector<std::string> frames;
            for (int n = 1; n <= 4; ++n)
                frames.push_back(numbered("SV_PimpleDot%d.png", n));
            pimple->runAction(Sequence::create(Animate::create(std::move(frames), kPimpleFrame),
                                               FadeTo::create(kPimpleFade, 0)));
        }
        if (pimple->getOpacity() == 255) pending = true;
    }
    if (pending) return;
    toolDone[kPimpleRemover] = true;
    setParticle(this, screenCentre(), false);
    toolTouchEnd();
}

void SpaView::tweezersMoved() {
    if (toolDone[kTweezers]) return;
    Sprite* tweezers = held();
    const Size size = tweezers->getContentSize();
    const Vec2 tip = tweezers->getPosition() + Vec2{-size.width / 2, size.height / 2} + kTweezersTip;
    for (auto& hair : eyebrowHairs) {
        // The pinch runs on the tweezers for 0.2 s: one hair per pinch.
        if (!hair->getBoundingBox().containsPoint(tip) || hair->getOpacity() != 255 ||
            tweezers->getNumberOfRunningActions() > 0)
            continue;
        playSound("Eye brow hair pick.mp3");
        tweezers->runAction(Animate::create({"SV_tweezerUse_2.png", "SV_tweezerUse_1.png"}, kPinchFrame));
        hair->setOpacity(254);
        hair->runAction(Spawn::create(
            RotateBy::create(kHairTurn, 360),
            Sequence::create(MoveBy::create(kHairFall, kHairDrop), FadeTo::create(kHairFade, 0))));
        ++pluckedHairs;
    }
    if (pluckedHairs != kHairsToPluck) return;
    // The hairs still there vanish with the last pluck.
    for (auto& hair : eyebrowHairs)
        hair->setOpacity(0);
    toolDone[kTweezers] = true;
    setParticle(this, screenCentre(), false);
    Appreciation();
    toolTouchEnd();
}

void SpaView::noseStripMoved() {
    Sprite* strip = held();
    if (!strip->getBoundingBox().containsPoint(kNosePoint) || strip->getTag() == kStripApplied) return;
    toolDone[kNoseStrip] = true;
    strip->setPosition(kNosePoint);
    strip->setTag(kStripApplied);
    HoldTouchOFF(1.0f);
    noseDotsSprite->setOpacity(0);
    strip->runAction(Sequence::create(
        DelayTime::create(kStripStays),
        Spawn::create(MoveBy::create(kStripLeaves, kStripSlide), FadeOut::create(kStripLeaves)),
        CallFunc::create([this, strip] {
            setParticle(this, kNoseSparkles, false);
            panelTools[kNoseStrip]->setOpacity(Opacity::kEnabled);
            strip->setOpacity(255); // far below the screen now
        })));
    // The strip stays on the nose: no flight back when the finger lifts.
    currentTool = -1;
}
