/*
 * Builds a placeholder scene: the kind picks a background picture, and the frame's rules supply
 * the name and decide whether a top bar is added.
 */
#include "StandInScreen.h"

#include "GameGlobals.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace {

// The background each screen will have, so a stand-in is recognisable in the window.
const char* backgroundOf(SceneKind kind) {
    switch (kind) {
    case SceneKind::Title:
        return "MS_background.png";
    case SceneKind::LevelSelection:
        return "Levelbg.png";
    case SceneKind::Spa:
        return "SV_bg.png";
    case SceneKind::Makeup:
        return "Makeup Bg.png";
    case SceneKind::Dressup:
        return "DV_Bkg1.png";
    case SceneKind::PhotoShoot:
        return "PhotoShootBkg1.png";
    }
    // Reached only by a value outside the cases above; without a default label, compilers can warn
    // when a new kind has no case.
    return "";
}

} // namespace

engine::RefPtr<engine::Scene> StandInScreen::createScene(SceneKind kind) {
    return makeFrameScene<StandInScreen>(kind);
}

// Returns true on every path, so this step never reports a failed build.
bool StandInScreen::buildContent() {
    setName(rules().name);
    engine::log("StandInScreen: %s is not built yet; standing in for it", rules().name);
    backgroundSprite = createSprite(this, backgroundOf(kind()), screenCentre(), 0, 1.0f, 1.0f);
    if (rules().hasTopBar) createTopBar();
    return true;
}
