// Opens any screen of the game by its kind: a fresh scene holding a fresh layer of that screen.
#pragma once

#include "SceneKind.h"
#include "engine/base/ref.h"

namespace engine {
class Scene;
}

engine::RefPtr<engine::Scene> createSceneOf(SceneKind kind);
