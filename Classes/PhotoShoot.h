// PhotoShoot: the last activity. The girl, dressed as the makeup and dress-up scenes left her,
// poses in front of ten backdrops the arrow flips through; a tap on her mirrors her; the top
// bar has the menu, the rewarded video and the camera flash.
#pragma once

#include "Character.h"
#include "SceneFrame.h"

class PhotoShoot : public SceneFrame {
public:
    PhotoShoot() : SceneFrame(SceneKind::PhotoShoot) {}
    static engine::RefPtr<engine::Scene> createScene();

    /// The full-body girl, as in the dress-up scene.
    void CreateCharacter();
    /// Puts the chosen dress and face back on her.
    void InitMaintain();

    int getBackgroundIndex() const { return backgroundIndex; }
    bool isCharacterMirrored() const { return characterMirrored; }
    const Character& getCharacter() const { return character; }

protected:
    bool buildContent() override;
    void handleTouchBegan() override;

private:
    bool pressBackgroundArrow();
    bool tapCharacter();

    int backgroundIndex = 1;
    engine::Sprite* backgroundArrow = nullptr;
    bool characterMirrored = false;
    Character character;
};
