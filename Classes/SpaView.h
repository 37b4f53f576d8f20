// SpaView: the face spa. The girl's face shows dirt, blackheads, dark circles, pimples and stray
// eyebrow hairs; a panel at the bottom offers nineteen tools in seven panel steps that take them
// away. When every tool has done its work the next button grows into view and leads to makeup.
//
// Where each part lives:
//  - SpaTables.h: every number (face, tools, panel steps, wash cycles, step-end changes);
//  - SpaView.cpp: building the scene, the touch routing, the panel steps (setPanel), the eye
//    blink and the end of the activity;
//  - SpaHeldTool.cpp: the tool in the player's hand (pick-up, adjustPosition, following the
//    finger with its sounds and particles, toolTouchEnd's flight back, the sound throttle);
//  - SpaBubbles.cpp: the twelve coverage markers (reset, foam, water drop, wiped);
//  - SpaCanvas.cpp: the face-pack canvas (reSetDraw, drawTexture);
//  - SpaWashTools.cpp: soap, brushes, showers, towels, cucumbers and the step-end changes;
//  - SpaSkinTools.cpp: steamer, shiner, powder, pimple remover, tweezers and nose strip.
#pragma once

#include <array>
#include <vector>

#include "SceneFrame.h"
#include "SpaTables.h"
#include "engine/base/ref.h"
#include "engine/base/vec2.h"
#include "engine/scene/sprite.h"

namespace engine {
class Canvas;
class ParticleSystem;
} // namespace engine

class SpaView : public SceneFrame {
public:
    /// The sprite lists hold a counted reference to each sprite; the scene graph owns them too.
    using SpriteList = std::vector<engine::RefPtr<engine::Sprite>>;

    SpaView() : SceneFrame(SceneKind::Spa) {}
    static engine::RefPtr<engine::Scene> createScene();

    /// The face with its blemishes, straight on the layer.
    void createCharacter();
    /// The panel with its arrows, tools and plates, the held pictures and the particle systems.
    void createPanel();
    /// Shows the tools of panelStep and starts its wash cycle afresh (canvas, face packs,
    /// bubbles, cucumbers on the eyes).
    void setPanel();
    /// The offset from the finger to the held picture of currentTool.
    engine::Vec2 adjustPosition() const;
    /// The finger is lifted or a tool finished: sounds off, the end-of-activity check, and the
    /// held tool flies back to the panel.
    void toolTouchEnd();
    /// Copies the face without its pack into the canvas, as it is now.
    void reSetDraw();
    /// Erases the canvas along the finger's path from `current` back to `previous` (layer
    /// space), one brush stamp per point, `offset` from the finger.
    void drawTexture(engine::Vec2 current, engine::Vec2 previous, engine::Vec2 offset);
    void startEyeBlink();
    /// Stops the blink with the eyes open or closed.
    void stopEyeBlink(bool open);

    // --- What tests look at ------------------------------------------------------------------
    int getPanelStep() const { return panelStep; }
    int getCurrentTool() const { return currentTool; }
    bool isToolDone(int index) const { return toolDone[static_cast<size_t>(index)]; }
    int getPluckedHairs() const { return pluckedHairs; }
    engine::Sprite* faceLayer(int i) const { return faceLayers[static_cast<size_t>(i)].get(); }
    engine::Sprite* panelTool(int i) const { return panelTools[static_cast<size_t>(i)].get(); }
    engine::Sprite* heldTool(int i) const { return toolsInUse[static_cast<size_t>(i)].get(); }
    engine::Sprite* bubble(int i) const { return bubbles[static_cast<size_t>(i)].get(); }
    engine::Sprite* pimple(int i) const { return pimples[static_cast<size_t>(i)].get(); }
    engine::Sprite* eyebrowHair(int i) const { return eyebrowHairs[static_cast<size_t>(i)].get(); }
    engine::Sprite* darkCircle(int i) const { return darkCircles[static_cast<size_t>(i)].get(); }
    engine::Sprite* plate(int i) const { return plates[static_cast<size_t>(i)].get(); }
    /// faceMask1, faceMask2 or faceMask3.
    engine::Sprite* faceMask(int n) const;
    engine::Sprite* getDustSprite() const { return dustSprite; }
    engine::Sprite* getBlackDotsSprite() const { return blackDotsSprite; }
    engine::Sprite* getNoseDotsSprite() const { return noseDotsSprite; }
    engine::Sprite* getPanelSprite() const { return panelSprite; }
    engine::Sprite* getPrevArrow() const { return panelPrevArrow; }
    engine::Sprite* getNextArrow() const { return panelNextArrow; }
    engine::Sprite* getBrushSprite() const { return brushSprite; }
    engine::Sprite* getSoundTimer() const { return soundTimer; }
    engine::Canvas* getCanvas() const { return canvas; }
    engine::ParticleSystem* particlesOf(int tool) const;
    /// Where panel tool `tool` lies in the layer's space.
    engine::Vec2 panelToolInLayer(int tool) const;

protected:
    bool buildContent() override;
    void handleTouchBegan() override;
    void handleTouchMoved() override;
    void handleTouchEnded() override;

private:
    // SpaView.cpp
    bool pressArrow(engine::Vec2 panelPoint);
    void endOfActivityCheck();
    engine::Sprite* layerSprite(const char* picture, engine::Vec2 position, int z);

    // SpaHeldTool.cpp
    void pickUp(int tool);
    void followFinger();
    void rubSound(const char* file, float delay);
    void stopToolParticles(int tool);
    /// The tool is finished: silence, a praise voice (the brushes and the soap cut it off at
    /// once), sparkles at the screen centre.
    void praiseFinishedTool(bool praiseHeard);
    engine::Sprite* held() const { return toolsInUse[static_cast<size_t>(currentTool)].get(); }

    // SpaBubbles.cpp
    void resetBubbles();
    void foamBubble(engine::Sprite* bubble);
    void wetBubble(int i);
    void setBubbleTags(int tag);

    // SpaWashTools.cpp
    void brushMoved(const spa::BrushRow& brush);
    void soapMoved();
    void showerMoved();
    void towelMoved();
    void cucumberMoved();
    /// The tool's step-end change, kStepEndDelay later on backgroundSprite.
    void stepEnd(int tool);
    void applyStepEnd(const spa::StepEndRow& row);
    const spa::WashCycleRow& cycleOf(int tool) const;

    // SpaSkinTools.cpp
    void holdToolMoved(const spa::HoldToolRow& row);
    void holdToolEnd(int tool);
    void pimpleRemoverMoved();
    void tweezersMoved();
    void noseStripMoved();

    engine::Sprite* soundTimer = nullptr;
    SpriteList faceLayers;
    engine::Vec2 eyeballHome;
    engine::Sprite* dustSprite = nullptr;
    engine::Sprite* blackDotsSprite = nullptr;
    engine::Sprite* noseDotsSprite = nullptr;
    SpriteList darkCircles;
    SpriteList pimples;
    SpriteList eyebrowHairs;
    SpriteList bubbles;
    std::array<engine::Vec2, 12> bubbleHome{};
    engine::Sprite* faceMask1 = nullptr;
    engine::Sprite* faceMask2 = nullptr;
    engine::Sprite* faceMask3 = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Sprite* brushSprite = nullptr;
    engine::Sprite* panelSprite = nullptr;
    engine::Sprite* panelPrevArrow = nullptr;
    engine::Sprite* panelNextArrow = nullptr;
    SpriteList panelTools;
    SpriteList plates;
    SpriteList toolsInUse;
    int panelStep = 0;
    int currentTool = -1;
    engine::ParticleSystem* waterParticles = nullptr;
    engine::ParticleSystem* steamParticles = nullptr;
    engine::ParticleSystem* yellowLight = nullptr;
    engine::ParticleSystem* pinkLight = nullptr;
    uint32_t showerSoundId = 0;
    int pluckedHairs = 0;
    std::array<bool, spa::kDoneFlags> toolDone{};
};
