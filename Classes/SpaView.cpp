// The spa scene: what it builds, how a touch is routed, the panel steps, the eye blink and the
// end of the activity.
#include "SpaView.h"

#include "GameGlobals.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/canvas.h"
#include "engine/scene/director.h"
#include "engine/scene/sprite.h"

using namespace engine;
using namespace spa;

namespace {

// The panel's bottom edge lies this far below the design area (plus topOffset).
constexpr float kPanelDrop = 150.0f;
// The arrows sit this far in from the panel's sides and above its top edge.
constexpr float kArrowInset = 50.0f;
// The panel tools and plates are children of the panel, so kToolZ and kPlateZ only order them
// there: plates at 0 lie under tools at 8. The other values order children of the spa layer, where
// a held tool at 10 passes over the panel at 8.
constexpr int kPanelZ = 8, kToolZ = 8, kPlateZ = 0, kHeldZ = 10, kCanvasZ = 3, kBrushZ = -100, kBubbleZ = 5;
constexpr float kEyesOpen = 3.5f, kEyesClosed = 0.2f;

struct ParticleRow {
    const char* file;
    int z;
};
// The rows stand in the order of the systems array in createPanel, which pairs them by index. Only
// the steam, at 11, is drawn over a held tool at 10.
constexpr std::array<ParticleRow, 4> kParticles{
    {{"water1.plist", 9}, {"steam.plist", 11}, {"yellowlight1.plist", 9}, {"pinklight1.plist", 9}}};

} // namespace

RefPtr<Scene> SpaView::createScene() {
    return makeFrameScene<SpaView>();
}

// z goes through an unsigned cast, so it must not be negative here; the brush with its z of -100
// is added by addChild instead.
Sprite* SpaView::layerSprite(const char* picture, Vec2 position, int z) {
    return createSprite(this, picture, position, static_cast<unsigned int>(z), 1.0f, 1.0f);
}

// setPanel comes late because it clears the canvas and touches the packs, dark circles, bubbles
// and panel tools, and reads panelStep: all of these must exist by then. Without a canvas the
// build stops and returns false.
bool SpaView::buildContent() {
    // This sprite is never seen. It serves as a clock: rubSound runs a delay on it and starts no
    // new rub while that action is still running.
    soundTimer = layerSprite("SV_bg.png", kOffScreen, 0);
    backgroundSprite = layerSprite("SV_bg.png", screenCentre(), 0);
    createCharacter();
    createPanel();

    const Size design = Director::getInstance()->getWinSize();
    auto surface = Canvas::create(static_cast<int>(design.width), static_cast<int>(design.height));
    if (!surface) return false;
    canvas = surface.get();
    canvas->setPosition(screenCentre());
    addChild(surface, kCanvasZ);

    // Every copy of the brush drawn into the canvas erases it under the brush's white pixels.
    auto brush = Sprite::create("brush.png");
    brushSprite = brush.get();
    brushSprite->setPosition(kOffScreen);
    // What is left is the canvas colour times one minus the brush colour. White (1) leaves 0,
    // black (0) leaves the canvas as it was, and a grey of 0.5 halves it with each stamp, so soft
    // brush edges wear away over several stamps.
    brushSprite->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_COLOR});
    addChild(brush, kBrushZ);

    createTopBar();
    touchLogCounter = 0;
    currentTool = -1;
    setPanel();
    if (isIphone5) backgroundSprite->setScaleY(kTallBackgroundScaleY);
    return true;
}

void SpaView::createCharacter() {
    for (size_t i = 0; i < kFaceLayers.size(); ++i) {
        const FaceLayerRow& row = kFaceLayers[i];
        faceLayers.emplace_back(layerSprite(row.picture, row.position, row.z));
        faceLayers.back()->setScale(row.scale);
    }
    // Kept so that the end of a touch or of a tool can put the eyeball back, wherever it has moved
    // meanwhile.
    eyeballHome = faceLayers[kEyeballLayer]->getPosition();
    // This must follow the loop, which has just given layer 1 its position and scale from the
    // table.
    if (isIphone5) {
        faceLayers[1]->setPosition(kTallHeadPosition);
        faceLayers[1]->setScale(kTallHeadScale);
    }
    startEyeBlink();

    dustSprite = layerSprite(kDust.picture, kDust.position, 0);
    blackDotsSprite = layerSprite(kBlackDots.picture, kBlackDots.position, 0);
    for (const PictureAt& circle : kDarkCircles)
        darkCircles.emplace_back(layerSprite(circle.picture, circle.position, 0));

    // One layout for the whole visit.
    const auto& layout = kPimpleLayouts[random32() & 1u];
    for (Vec2 at : layout)
        pimples.emplace_back(layerSprite("SV_pimple.png", at, 0));

    for (size_t i = 0; i < kEyebrowHairs.size(); ++i) {
        eyebrowHairs.emplace_back(
            layerSprite(numbered("SV_Eyebrow%d.png", static_cast<int>(i) + 1).c_str(), kEyebrowHairs[i], 0));
        // The table gives the hairs' bottom-right corners, so the anchor has to match or they
        // would sit shifted. A plucked hair also turns about this corner.
        eyebrowHairs.back()->setAnchorPoint({1, 0});
    }

    bubbleHome = kBubbleHomes;
    for (Vec2 home : bubbleHome) {
        bubbles.emplace_back(layerSprite("Bubble.png", home, kBubbleZ));
        // Opacity 0 only hides the markers. Tools find them by their bounding boxes, as
        // holdToolMoved does for the powder.
        bubbles.back()->setOpacity(0);
    }

    // Opacity also tells whether a pack is on: pickUp takes anything but 255 as "not yet" and then
    // makes a fresh copy of the face in the canvas.
    for (auto [mask, row] :
         {std::pair{&faceMask1, kFaceMask1}, {&faceMask2, kFaceMask2}, {&faceMask3, kFaceMask3}}) {
        *mask = layerSprite(row.picture, row.position, 0);
        (*mask)->setOpacity(0);
    }
    noseDotsSprite = layerSprite(kNoseDots.picture, kNoseDots.position, 0);
}

// One index serves a tool everywhere: kTools, panelTools and toolsInUse share the order of the
// Tool enum, so the pictures must be added in table order.
void SpaView::createPanel() {
    panelSprite = createSprite(this, "panel.png", {byOrientation(512, 384), -kPanelDrop - topOffset}, kPanelZ,
                               1.0f, 1.0f);
    panelSprite->setAnchorPoint({0.5f, 0.0f});
    const Size panel = panelSprite->getContentSize();
    panelPrevArrow = createSprite(panelSprite, "Panel_next.png", {kArrowInset, panel.height + kArrowInset},
                                  kToolZ, 1.0f, 1.0f);
    panelPrevArrow->setFlippedX(true);
    panelNextArrow =
        createSprite(panelSprite, "Panel_next.png", {panel.width - kArrowInset, panel.height + kArrowInset},
                     kToolZ, 1.0f, 1.0f);

    for (int i = 0; i < kToolCount; ++i) {
        const ToolRow& tool = kTools[static_cast<size_t>(i)];
        const Vec2 place{byOrientation(tool.panelPlace.x, tool.portraitX), tool.panelPlace.y};
        panelTools.emplace_back(createSprite(panelSprite, tool.panelPicture, place, kToolZ, 1.0f, 1.0f));
        // Plates are merely built in the same loop; plate i does not belong to tool i. Plate 2 is
        // the soap's, while tool 2 is a towel.
        if (i < static_cast<int>(kPlates.size())) {
            const PictureAt& plateRow = kPlates[static_cast<size_t>(i)];
            plates.emplace_back(
                createSprite(panelSprite, plateRow.picture, plateRow.position, kPlateZ, 1.0f, 1.0f));
        }
        // The held picture is a child of the layer, not of the panel, so it can follow the finger
        // in layer coordinates.
        toolsInUse.emplace_back(layerSprite(tool.heldPicture, kOffScreen, kHeldZ));
    }
    panelTools[kMirroredPanelTool]->setFlippedX(true);
    toolsInUse[kTweezers]->setRotation(kTweezersTurn);

    std::array<ParticleSystem**, 4> systems{&waterParticles, &steamParticles, &yellowLight, &pinkLight};
    for (size_t i = 0; i < kParticles.size(); ++i) {
        auto system = ParticleSystem::create(kParticles[i].file);
        *systems[i] = system.get();
        addChild(system, kParticles[i].z);
    }
    waterParticles->setStartSize(10);
    waterParticles->setAngleVar(70);
    waterParticles->setSpeedVar(100);
    waterParticles->setGravity({-500, -500});
    waterParticles->setPosVar({20, 20});
    // Nothing sprays until pickUp places a system and restarts it.
    for (ParticleSystem** system : systems)
        (*system)->stopSystem();
    panelStep = 0;
}

// n is a wash cycle's facePack. The cucumber cycle has 0 and gets null; pickUp uses the result
// unchecked because it asks only for brushes and the soap, whose cycles have 1 to 3.
Sprite* SpaView::faceMask(int n) const {
    return n == 1 ? faceMask1 : n == 2 ? faceMask2 : n == 3 ? faceMask3 : nullptr;
}

// All four showers share one water system. Tools without particles give null, which pickUp and
// stopToolParticles test for; holdToolMoved need not, as its three kinds each have a system.
ParticleSystem* SpaView::particlesOf(int tool) const {
    switch (kTools[static_cast<size_t>(tool)].kind) {
    case ToolKind::Shower:
        return waterParticles;
    case ToolKind::Steamer:
        return steamParticles;
    case ToolKind::Powder:
        return pinkLight;
    case ToolKind::Shiner:
        return yellowLight;
    default:
        return nullptr;
    }
}

// Goes from panel space through world space to layer space, giving toolTouchEnd the point to which
// the held picture flies back.
Vec2 SpaView::panelToolInLayer(int tool) const {
    return convertToNodeSpace(
        panelSprite->convertToWorldSpace(panelTools[static_cast<size_t>(tool)]->getPosition()));
}

// --- Touch routing --------------------------------------------------------------------------

void SpaView::handleTouchBegan() {
    // The first rub of a new touch sounds at once.
    soundTimer->stopAllActions();
    if (hitTopBar()) return;
    // Arrows and tools have their positions in the panel's space, so the touch is converted once
    // for all of them.
    const Vec2 panelPoint = panelSprite->convertToNodeSpace(convertToWorldSpace(touchPoint));
    // The arrows are tried before currentTool is looked at, so they answer even with a tool in
    // hand.
    if (pressArrow(panelPoint) || currentTool != -1) return;
    // Lower tool indices first; a dimmed tool under the finger lets the search go on.
    for (int i = 0; i < kToolCount; ++i) {
        if (answersTap(panelTools[static_cast<size_t>(i)].get(), panelPoint,
                       {.enabled = true, .evenWhileBusy = true})) {
            pickUp(i);
            return;
        }
    }
}

bool SpaView::pressArrow(Vec2 panelPoint) {
    const bool previous = isHit(panelPrevArrow, panelPoint);
    if (!previous && !isHit(panelNextArrow, panelPoint)) return false;
    Sprite* arrow = previous ? panelPrevArrow : panelNextArrow;
    arrow->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
    TapButton();
    if (previous) {
        // The steps form a ring: back from 0 leads to 6, and forward from 6 leads to 0.
        panelStep = panelStep - 1 < 0 ? kPanelSteps - 1 : panelStep - 1;
    } else {
        panelStep = panelStep > kPanelSteps - 2 ? 0 : panelStep + 1;
    }
    setPanel();
    return true;
}

void SpaView::handleTouchMoved() {
    if (currentTool == -1) return;
    // The picture must move first: the handlers below measure its tip or box from its position,
    // not from the finger.
    followFinger();
    const ToolKind kind = kTools[static_cast<size_t>(currentTool)].kind;
    switch (kind) {
    case ToolKind::Brush:
        brushMoved(kBrushes[currentTool == kBrush1 ? 0 : 1]);
        break;
    case ToolKind::Soap:
        soapMoved();
        break;
    case ToolKind::Shower:
        showerMoved();
        break;
    case ToolKind::Towel:
        towelMoved();
        break;
    case ToolKind::Cucumber:
        cucumberMoved();
        break;
    case ToolKind::Steamer:
    case ToolKind::Shiner:
    case ToolKind::Powder:
        for (const HoldToolRow& row : kHoldTools) {
            if (row.tool == currentTool) holdToolMoved(row);
        }
        break;
    case ToolKind::PimpleRemover:
        pimpleRemoverMoved();
        break;
    case ToolKind::Tweezers:
        tweezersMoved();
        break;
    case ToolKind::NoseStrip:
        // Applying the strip sets currentTool to -1, so further moves of this touch stop at the
        // check at the top.
        noseStripMoved();
        break;
    }
}

void SpaView::handleTouchEnded() {
    faceLayers[kEyeballLayer]->setPosition(eyeballHome);
    playSFX("");
    toolTouchEnd();
    writeTouchLog();
}

// --- Panel steps ----------------------------------------------------------------------------

void SpaView::setPanel() {
    HoldTouchOFF(1.0f);
    // Canvas and packs are reset together. With the canvas alone cleared, a pack at 255 would show
    // over the whole face, and the next pickUp would make no new copy.
    canvas->clear(0, 0, 0, 0);
    for (Sprite* mask : {faceMask2, faceMask1, faceMask3})
        mask->setOpacity(0);

    // Cucumbers lying on the eyes go back to the panel.
    if (darkCircles[0]->getTag() == kCircleCovered || darkCircles[1]->getTag() == kCircleCovered) {
        startEyeBlink();
        // One covered eye is enough to send both cucumbers back.
        for (int i = 0; i < 2; ++i) {
            darkCircles[static_cast<size_t>(i)]->setTag(kCircleFree);
            toolsInUse[static_cast<size_t>(kCucumberLeft + i)]->setPosition(kOffScreen);
            panelTools[static_cast<size_t>(kCucumberLeft + i)]->setOpacity(Opacity::kEnabled);
        }
    }
    resetBubbles();
    touchLogCounter = 0;

    for (int i = 0; i < kToolCount; ++i) {
        // Tools are hidden by scale because opacity carries their state: those listed with kKept
        // must come back as dimmed or bright as they were left.
        panelTools[static_cast<size_t>(i)]->setScale(0);
        if (i < static_cast<int>(plates.size())) {
            plates[static_cast<size_t>(i)]->setScale(0);
            plates[static_cast<size_t>(i)]->setOpacity(Opacity::kEnabled);
        }
    }
    const PanelStepRow& step = kPanelStepRows[static_cast<size_t>(panelStep)];
    for (const ToolOpacity& shown : step.tools) {
        if (shown.tool < 0) break;
        Sprite* tool = panelTools[static_cast<size_t>(shown.tool)].get();
        tool->setScale(1);
        // kKept has to be caught before the cast, which would turn -1 into 255 and light the tool
        // up.
        if (shown.opacity != kKept) tool->setOpacity(static_cast<uint8_t>(shown.opacity));
    }
    if (step.plate != kNoPlate) plates[static_cast<size_t>(step.plate)]->setScale(1);
}

// --- Eye blink and the end of the activity --------------------------------------------------

void SpaView::startEyeBlink() {
    Sprite* open = faceLayers[kOpenEyeLayer].get();
    Sprite* closed = faceLayers[kClosedEyeLayer].get();
    // Starting again while a blink runs would otherwise leave two loops on each layer, out of step
    // with each other.
    open->stopAllActions();
    closed->stopAllActions();
    open->setOpacity(255);
    closed->setOpacity(0);
    // Open for 3.5 s, closed for 0.2 s, both layers in step.
    open->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(0, 255), DelayTime::create(kEyesOpen),
                                               FadeTo::create(0, 0), DelayTime::create(kEyesClosed))));
    closed->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(0, 0), DelayTime::create(kEyesOpen),
                                               FadeTo::create(0, 255), DelayTime::create(kEyesClosed))));
}

void SpaView::stopEyeBlink(bool open) {
    Sprite* openLayer = faceLayers[kOpenEyeLayer].get();
    Sprite* closedLayer = faceLayers[kClosedEyeLayer].get();
    // The loops are stopped first, or their next fade would overwrite the fixed opacities.
    openLayer->stopAllActions();
    closedLayer->stopAllActions();
    openLayer->setOpacity(open ? 255 : 0);
    closedLayer->setOpacity(open ? 0 : 255);
}

// toolTouchEnd calls this on every release, with or without a tool in hand, so a tool must set its
// flag before calling toolTouchEnd. The nose strip sets its flag during a move and is counted when
// the finger lifts.
void SpaView::endOfActivityCheck() {
    int count = 0;
    for (bool done : toolDone) {
        if (!done) continue;
        ++count;
        log("%d", count);
    }
    // Flag 20 makes the count 20 from now on: the celebration comes once a visit.
    if (count != kToolCount) return;
    toolDone[kCelebratedFlag] = true;
    celebrateCompletion();
}
