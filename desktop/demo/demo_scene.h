// The desktop demo: a few moving pictures under a veil that the mouse wipes away through a
// canvas. It stands in for the game until the application shell runs it.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace desktop::demo {

/// The demo scene for the running director's design area; the back key ends the director.
engine::RefPtr<engine::Scene> createDemoScene();

} // namespace desktop::demo
