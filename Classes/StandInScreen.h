// StandInScreen: holds the place of a screen that is not written yet. It follows that screen's
// frame (its delays, gating, back key and top bar), so the game can be walked through, and
// names itself in the log.
#pragma once

#include "SceneFrame.h"

class StandInScreen : public SceneFrame {
public:
    explicit StandInScreen(SceneKind kind) : SceneFrame(kind) {}
    static engine::RefPtr<engine::Scene> createScene(SceneKind kind);

protected:
    bool buildContent() override;
};
