// The tool in the player's hand: picking it up from the panel, the held picture following the
// finger with its offset, the looping sounds and particles that go with it, the rubbing-sound
// throttle, and the flight back to the panel when it is let go or has finished.
#include "GameGlobals.h"
#include "SpaView.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/canvas.h"

using namespace engine;
using namespace spa;

namespace {

// Where the water starts from the held shower: on pick-up, and while it moves.
constexpr Vec2 kWaterAtPickUp{-25, 75};
constexpr Vec2 kWaterWhileMoving{-15, 55};
// The tool's panel picture is back 0.49 s after it is let go; its held picture flies 0.5 s.
constexpr float kBackOnPanel = 0.49f, kFlightBack = 0.5f;
constexpr float kHoldAfterRelease = 0.5f;
constexpr float kAbove = 100.0f;
constexpr float kTweezersX = 20.0f, kTweezersY = 30.0f;

uint32_t playLooping(const char* file) {
    return AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

} // namespace

Vec2 SpaView::adjustPosition() const {
    Vec2 offset;
    if (currentTool >= 0 && currentTool < kToolCount) {
        const Size size = toolsInUse[static_cast<size_t>(currentTool)]->getContentSize();
        switch (kTools[static_cast<size_t>(currentTool)].grip) {
        case Grip::Corner:
            offset = {-size.width / 2, size.height / 2};
            break;
        case Grip::Tweezers:
            offset = {-size.width / 2 + kTweezersX, size.height / 2 + kTweezersY};
            break;
        case Grip::Centre:
            break;
        case Grip::Above:
            offset = {0, kAbove};
            break;
        }
    }
    return offset + Vec2{0, topOffset / 3};
}

void SpaView::pickUp(int tool) {
    TapItem();
    panelTools[static_cast<size_t>(tool)]->setOpacity(0);
    // Still no tool in hand: the picture first shows centred on the finger.
    Sprite* picture = toolsInUse[static_cast<size_t>(tool)].get();
    picture->setPosition(touchPoint + adjustPosition());
    picture->setLocalZOrder(10);
    soundTimer->stopAllActions();
    currentTool = tool;

    const ToolKind kind = kTools[static_cast<size_t>(tool)].kind;
    if (kind == ToolKind::Brush || kind == ToolKind::Soap) {
        Sprite* pack = faceMask(cycleOf(tool).facePack);
        if (pack->getOpacity() != 255) {
            // The pack goes on under the canvas, which shows the face without it.
            pack->setOpacity(255);
            reSetDraw();
        }
        return;
    }
    ParticleSystem* particles = particlesOf(tool);
    if (!particles) return;
    Vec2 at = picture->getPosition();
    if (kind == ToolKind::Shower) {
        showerSoundId = playLooping("Shower.mp3");
        at += kWaterAtPickUp;
    } else {
        for (const HoldToolRow& row : kHoldTools) {
            if (row.tool != tool) continue;
            SFX = playLooping(row.loopSound);
            at += row.particleOffset;
        }
    }
    particles->setPosition(at);
    particles->resetSystem();
}

void SpaView::followFinger() {
    held()->setPosition(touchPoint + adjustPosition());
    held()->setLocalZOrder(10);
    if (kTools[static_cast<size_t>(currentTool)].kind == ToolKind::Shower)
        waterParticles->setPosition(held()->getPosition() + kWaterWhileMoving);
}

void SpaView::rubSound(const char* file, float delay) {
    // While soundTimer runs its delay, the rub is not started again.
    if (soundTimer->getNumberOfRunningActions() > 0) return;
    soundTimer->runAction(DelayTime::create(delay));
    playSFX(file);
}

void SpaView::stopToolParticles(int tool) {
    if (ParticleSystem* particles = particlesOf(tool)) particles->stopSystem();
}

void SpaView::praiseFinishedTool(bool praiseHeard) {
    playSFX("");
    if (praiseHeard) {
        StopSFX();
        Appreciation();
    } else {
        // The praise is stopped as soon as it starts.
        Appreciation();
        StopSFX();
    }
    setParticle(this, screenCentre(), false);
}

void SpaView::toolTouchEnd() {
    faceLayers[kEyeballLayer]->setPosition(eyeballHome);
    AudioEngine* audio = AudioEngine::getInstance();
    audio->stopEffect(SFX);
    audio->stopEffect(showerSoundId);
    StopSFX();
    playSFX("");
    endOfActivityCheck();
    if (currentTool == -1) return;

    HoldTouchOFF(kHoldAfterRelease);
    Sprite* picture = held();
    picture->stopAllActions();
    const Vec2 home = panelToolInLayer(currentTool);
    panelTools[static_cast<size_t>(currentTool)]->runAction(
        Sequence::create(DelayTime::create(kBackOnPanel), FadeTo::create(0, Opacity::kEnabled)));
    picture->runAction(Sequence::create(MoveTo::create(kFlightBack, home), MoveTo::create(0, kOffScreen)));
    stopToolParticles(currentTool);
    currentTool = -1;
}
