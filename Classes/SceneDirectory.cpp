#include "SceneDirectory.h"

#include "StandInScreen.h"
#include "engine/scene/scene.h"

// One line per screen as it is written; the others open a stand-in with the same frame.
engine::RefPtr<engine::Scene> createSceneOf(SceneKind kind) {
    switch (kind) {
    default:
        return StandInScreen::createScene(kind);
    }
}
