// MainScreen: the title screen. Seven letters dance over a dimmed background and a light, the
// girl stands in her fixed default look, the play button drops in and leads to level selection,
// the sound switch turns all sound off and on, and the first letter fires a firework when
// tapped. The back key ends the game.
#pragma once

#include <array>

#include "Character.h"
#include "SceneFrame.h"

class MainScreen : public SceneFrame {
public:
    MainScreen() : SceneFrame(SceneKind::Title) {}
    static engine::RefPtr<engine::Scene> createScene();

    /// The girl in the title look, in a container at (-170, -300) at 0.8 of her size.
    void CreateCharacter();

protected:
    bool buildContent() override;
    void handleTouchBegan() override;

private:
    void createTitleLetters();
    void animateTitleLetters();
    void createPlayButton();
    void createSoundButton();

    void pressPlay();
    void toggleSound();
    void fireFirework();

    std::array<engine::Sprite*, 7> titleLetters{};
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    Character character;
};
