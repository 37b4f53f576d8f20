#include "MainScreen.h"

#include "GameGlobals.h"
#include "TapTest.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kLetterCount = 7;
constexpr int kLetterZ = 4;
// Letters 4 and 5 tuck under the others.
constexpr int kLowLetterZ = 3;
// Letters 6 and 7 stand apart and grow up from their bottom edge.
constexpr Vec2 kLetter6At{678, 674};
constexpr Vec2 kLetter7At{151, 674};

constexpr uint8_t kDimming = 50;
constexpr int kPlayZ = 7;
constexpr int kSoundZ = 5;
constexpr int kFireworkZ = 100;

// The play button drops in from above the top edge and wobbles into place.
constexpr Vec2 kPlayDropTo{607, 368};
constexpr float kPlayStartX = 60, kPlayStartY = 1190;

// The idle loop of letter n (1 to 7); its random values are drawn once, here.
RefPtr<ActionInterval> letterLoop(int letter, Vec2 home) {
    switch (letter) {
    case 1: {
        // A mirror flip, a shake of the skew angles and a hop on the spot.
        float a = randomUniform(10, 20), b = randomUniform(10, 20), rest = randomUniform(2, 6);
        return Sequence::create(ScaleTo::create(0.2f, -1.0f, 1.0f), ScaleTo::create(0.2f, 1.0f, 1.0f),
                                RotateTo::create(0.2f, a, 0.0f), RotateTo::create(0.2f, 0.0f, b),
                                RotateTo::create(0.2f, 0.0f, 0.0f), JumpTo::create(1.0f, home, 100.0f, 1),
                                DelayTime::create(rest));
    }
    case 2: {
        float rest = randomUniform(2, 6);
        return Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f),
                                DelayTime::create(rest));
    }
    case 3:
    case 5: {
        float a = randomUniform(5, 10), b = randomUniform(5, 10);
        return Sequence::create(RotateTo::create(1.0f, -a), RotateTo::create(1.0f, b));
    }
    case 4: {
        float a = randomUniform(5, 10), b = randomUniform(5, 10);
        return Sequence::create(RotateTo::create(1.0f, a), RotateTo::create(1.0f, -b));
    }
    default: {
        float rest = randomUniform(2, 4);
        return Sequence::create(ScaleTo::create(1.5f, 1.0f), DelayTime::create(rest),
                                ScaleTo::create(0.0f, 0.0f));
    }
    }
}

} // namespace

RefPtr<Scene> MainScreen::createScene() {
    return makeFrameScene<MainScreen>();
}

bool MainScreen::buildContent() {
    backgroundSprite = createSprite(this, "MS_background.png", screenCentre(), 0, 1.0f, 1.0f);
    addChild(ColorLayer::create(Color4B{0, 0, 0, kDimming}));
    createSprite(this, "MS_Light.png", byOrientation(Vec2{512, 368}, Vec2{384, 624}), 0, 1.0f, 1.0f);
    createTitleLetters();
    animateTitleLetters();
    titleLetters[3]->setLocalZOrder(kLowLetterZ);
    titleLetters[4]->setLocalZOrder(kLowLetterZ);
    titleLetters[5]->setAnchorPoint({0.5f, 0.0f});
    titleLetters[5]->setPosition(kLetter6At);
    titleLetters[6]->setAnchorPoint({0.5f, 0.0f});
    titleLetters[6]->setPosition(kLetter7At);
    createPlayButton();
    createSoundButton();
    CreateCharacter();
    return true;
}

void MainScreen::createTitleLetters() {
    const Vec2 at = byOrientation(Vec2{512, 518}, Vec2{384, 774});
    for (int i = 1; i <= kLetterCount; ++i) {
        titleLetters[static_cast<size_t>(i - 1)] =
            createSprite(this, numbered("Ms_title%d.png", i), at, kLetterZ, 1.0f, 1.0f);
    }
}

void MainScreen::animateTitleLetters() {
    for (int i = 1; i <= kLetterCount; ++i) {
        Sprite* letter = titleLetters[static_cast<size_t>(i - 1)];
        letter->runAction(RepeatForever::create(letterLoop(i, letter->getPosition())));
    }
}

void MainScreen::createPlayButton() {
    playButton =
        createSprite(this, "MS_play-button.png", {kPlayStartX, kPlayStartY + topOffset}, kPlayZ, 1.0f, 1.0f);
    playButton->runAction(EaseElasticOut::create(JumpTo::create(0.8f, kPlayDropTo, 50.0f, 1), 0.8f));
    playButton->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(1.5f, 0.9f), ScaleTo::create(1.5f, 1.0f), RotateTo::create(0.2f, -5.0f, 5.0f),
        RotateTo::create(0.2f, 5.0f, -5.0f), RotateTo::create(0.2f, 0.0f))));
}

void MainScreen::createSoundButton() {
    const bool soundOn = Music == 1;
    if (!soundOn) {
        AudioEngine::getInstance()->setBackgroundMusicVolume(0.0f);
        AudioEngine::getInstance()->setEffectsVolume(0.0f);
    }
    soundButton =
        createSprite(this, soundOn ? "Sound-On.png" : "Sound-OFF.png", screenCentre(), kSoundZ, 1.0f, 1.0f);
    soundButton->setPosition(60.0f, byOrientation(708, 964) + topOffset);
    float d1 = randomUniformClosed(0.2f, 1.0f), d2 = randomUniformClosed(0.2f, 1.0f);
    float a = randomUniform(1, 40), b = randomUniform(1, 40);
    soundButton->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(d1, a), RotateTo::create(d2, -b), RotateTo::create(1.0f, 0.0f))));
}

void MainScreen::CreateCharacter() {
    character = buildCharacter(this, CharacterVariant::Title);
}

// --- Touches --------------------------------------------------------------------------------

void MainScreen::handleTouchBegan() {
    // The sound switch and the first letter are ready again once their fade-in (from the
    // just-tapped mark, 254) is over; the letter dances all the while.
    constexpr TapNeeds kReady{.enabled = true, .evenWhileBusy = true};
    if (isHit(playButton, touchPoint)) {
        pressPlay();
    } else if (answersTap(soundButton, touchPoint, kReady)) {
        toggleSound();
    } else if (answersTap(titleLetters[0], touchPoint, kReady)) {
        fireFirework();
    }
}

void MainScreen::pressPlay() {
    playSound(numbered("Sparkle_%d.mp3", randomBetween(2, 4)));
    HoldTouchOFF(2.0f);
    setParticle(this, playButton->getPosition(), false);
    // The background's running action also keeps the back key from ending the game meanwhile.
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([this] { changeScene(SceneKind::LevelSelection, 1.0f); })));
}

void MainScreen::toggleSound() {
    // A second tap before the fade-in ends is ignored.
    soundButton->setOpacity(Opacity::kJustTapped);
    soundButton->runAction(FadeIn::create(0.5f));
    TapItem();
    TapEffect(soundButton);
    // The music keeps playing, silently, while the sound is off.
    const bool turnOn = Music != 1;
    Music = turnOn ? 1 : 0;
    soundButton->setTexture(turnOn ? "Sound-On.png" : "Sound-OFF.png");
    const float volume = turnOn ? 1.0f : 0.0f;
    AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
    AudioEngine::getInstance()->setEffectsVolume(volume);
}

void MainScreen::fireFirework() {
    // One firework per 1.2 s at most: the letter is marked until its fade-in is over.
    Sprite* letter = titleLetters[0];
    letter->setOpacity(Opacity::kJustTapped);
    letter->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(0.2f)));
    auto firework = ParticleSystem::create("firework_01_pink.plist");
    firework->setPosition(letter->getPosition());
    addChild(firework, kFireworkZ);
    playSound("TitleTap.mp3");
}
