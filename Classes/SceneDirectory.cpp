/*
 * Maps each screen kind to the createScene factory of its class, so that callers such as
 * SceneFrame::changeScene need none of the screen headers; a value outside the enumerators passes
 * the switch and yields an empty pointer.
 */
#include "SceneDirectory.h"

#include "DressupView.h"
#include "LevelScreen.h"
#include "MainScreen.h"
#include "MakeupView.h"
#include "PhotoShoot.h"
#include "SpaView.h"
#include "engine/scene/scene.h"

// One line per screen.
engine::RefPtr<engine::Scene> createSceneOf(SceneKind kind) {
    switch (kind) {
    case SceneKind::Title:
        return MainScreen::createScene();
    case SceneKind::LevelSelection:
        return LevelScreen::createScene();
    case SceneKind::Spa:
        return SpaView::createScene();
    case SceneKind::Makeup:
        return MakeupView::createScene();
    case SceneKind::Dressup:
        return DressupView::createScene();
    case SceneKind::PhotoShoot:
        return PhotoShoot::createScene();
    }
    return {};
}
