/*
 * Builds all activity pictures up front and shows one by scaling it up while the rest stay at 0.
 * levelPage is the index of the shown picture and whichLevel is that index plus 1. An arrow tap
 * moves levelPage and redraws through NextPreviousMethod; a picture tap stores whichLevel and
 * schedules LevelRedirect, which reads it to choose the next scene.
 */
#include "LevelScreen.h"

#include <algorithm>

#include "BridgeClass.h"
#include "GameGlobals.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kEntryCount = 4;
// Pages 1 to 3 show entries 1 to 3; entry 0, the spa, is not offered.
constexpr int kFirstPage = 1;
// Must stay below kEntryCount, because the page number indexes levelEntries directly.
constexpr int kLastPage = 3;
constexpr int kEntryZ = 2;
constexpr int kButtonZ = 3;

constexpr const char* kRedirectKey = "LevelRedirect";

// A slow wobble forever; its angles and times are drawn once.
RefPtr<Action> wobble(float shortest, float longest) {
    // The turns go to fixed angles, +a and then -b, so the node swings about upright and does not
    // drift however long it runs.
    float a = randomUniform(1, 5), b = randomUniform(1, 5);
    float d1 = randomUniformClosed(shortest, longest), d2 = randomUniformClosed(shortest, longest);
    return RepeatForever::create(Sequence::create(RotateTo::create(d1, a), RotateTo::create(d2, -b)));
}

} // namespace

LevelScreen::LevelScreen() : SceneFrame(SceneKind::LevelSelection) {}

LevelScreen::~LevelScreen() = default;

RefPtr<Scene> LevelScreen::createScene() {
    return makeFrameScene<LevelScreen>();
}

bool LevelScreen::buildContent() {
    backgroundSprite = createSprite(this, "Levelbg.png", screenCentre(), 0, 1.0f, 1.0f);
    AddBlackPartAtBottom(this);
    BridgeClass::ShowFullScreenAd();
    createEntries();
    createArrows();
    showStartingPage();
    return true;
}

void LevelScreen::createEntries() {
    const Vec2 at = byOrientation(Vec2{512, 744}, Vec2{384, 872});
    for (int i = 1; i <= kEntryCount; ++i) {
        Sprite* entry = createSprite(this, numbered("Level%d.png", i), at, kEntryZ, 1.0f, 1.0f);
        levelEntries.emplace_back(entry);
        // Hung from the middle of its top edge, hidden until its page is shown.
        entry->setAnchorPoint({0.5f, 1.0f});
        entry->setScale(0.0f);
    }
}

void LevelScreen::createArrows() {
    nextArrow = createSprite(this, "setting_next.png", byOrientation(Vec2{964, 384}, Vec2{708, 512}),
                             kButtonZ, 1.0f, 1.0f);
    previousArrow = createSprite(this, "setting_next.png", byOrientation(Vec2{60, 384}, Vec2{60, 512}),
                                 kButtonZ, 1.0f, 1.0f);
    previousArrow->setFlippedX(true);
    homeButton =
        createSprite(this, "home.png", {60.0f, byOrientation(708, 964) + topOffset}, kButtonZ, 1.0f, 1.0f);
    homeButton->setFlippedX(true);
    // Each arrow gets exactly one endless action. pressArrow counts on that number, so a second
    // lasting action here would stop the arrow from answering.
    nextArrow->runAction(wobble(0.5f, 1.0f));
    previousArrow->runAction(wobble(0.5f, 1.0f));
    homeButton->runAction(wobble(1.0f, 2.0f));
}

void LevelScreen::showStartingPage() {
    if (whichLevel == 0) {
        levelPage = kFirstPage;
    } else {
        // Back from the spa (activity 1, no page here) the first page shows.
        levelPage = std::clamp(whichLevel - 1, kFirstPage, kLastPage);
        log("whichLevel%d", levelPage);
    }
    // The first picture stands at full size at once, with no spring, so it has no opening
    // animation to wait for. After activity 3, for example, this is entry 2, the dress-up picture.
    levelEntries[static_cast<size_t>(levelPage)]->setScale(1.0f);
    updateArrows();
}

void LevelScreen::updateArrows() {
    nextArrow->setOpacity(levelPage == kLastPage ? Opacity::kDimmed : Opacity::kEnabled);
    previousArrow->setOpacity(levelPage == kFirstPage ? Opacity::kDimmed : Opacity::kEnabled);
}

void LevelScreen::NextPreviousMethod() {
    // Quick paging can leave an earlier picture's spring running; unless stopped, it would grow
    // that picture back over the new one.
    for (const RefPtr<Sprite>& entry : levelEntries) {
        entry->stopAllActions();
        entry->setScale(0.0f);
    }
    updateArrows();
    // It springs open from its top edge.
    levelEntries[static_cast<size_t>(levelPage)]->runAction(
        EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f), 1.0f));
}

void LevelScreen::LevelRedirect() {
    // Cuts off the tap and sparkle effects from pressEntry if they are still sounding half a
    // second later.
    AudioEngine::getInstance()->stopAllEffects();
    switch (whichLevel) {
    case 2:
        changeScene(SceneKind::Makeup, 1.0f);
        break;
    case 3:
        changeScene(SceneKind::Dressup, 1.0f);
        break;
    case 4:
        changeScene(SceneKind::PhotoShoot, 1.0f);
        break;
    default:
        break;
    }
}

// --- Touches --------------------------------------------------------------------------------

void LevelScreen::handleTouchBegan() {
    if (isHit(homeButton, touchPoint)) {
        TapButton();
        TapEffect(homeButton);
        HoldTouchOFF(0.5f);
        changeScene(SceneKind::Title, 1.0f);
        return;
    }
    // The first arrow that answers ends the handling, so one tap cannot both turn the page and
    // open a picture.
    if (pressArrow(nextArrow, +1) || pressArrow(previousArrow, -1)) return;
    for (size_t i = kFirstPage; i < levelEntries.size(); ++i) {
        // Only the shown entry has a box; it answers once its opening spring is over.
        Sprite* entry = levelEntries[i].get();
        if (answersTap(entry, touchPoint)) pressEntry(i);
    }
}

bool LevelScreen::pressArrow(Sprite* arrow, int step) {
    // Its wobble is its only action unless its tap feedback still runs.
    if (!answersTap(arrow, touchPoint, {.enabled = true, .idleActions = 1})) return false;
    TapButton();
    // The feedback is a second action beside the wobble, so the arrow ignores further taps for the
    // 0.4 s it lasts.
    TapEffect(arrow);
    // No clamp is needed: updateArrows dims the next arrow on page 3 and the previous one on page
    // 1, and a dimmed arrow has already been refused above.
    levelPage += step;
    NextPreviousMethod();
    return true;
}

void LevelScreen::pressEntry(size_t index) {
    HoldTouchOFF(1.0f);
    TapItem();
    // Set before the redirect is scheduled, since LevelRedirect reads it when it fires: index 1
    // gives activity 2, makeup.
    whichLevel = static_cast<int>(index) + 1;
    TapEffect(levelEntries[index].get());
    setParticle(this, screenCentre(), false);
    scheduleOnce([this](float) { LevelRedirect(); }, 0.5f, kRedirectKey);
}
