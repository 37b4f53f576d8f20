// LevelScreen: level selection. One big activity picture at a time (makeup, dress-up, photo
// shoot), arrows to page through them, a home button back to the title. Tapping the picture
// opens that activity half a second later. Coming back from an activity shows its page.
#pragma once

#include <vector>

#include "SceneFrame.h"

class LevelScreen : public SceneFrame {
public:
    LevelScreen();
    ~LevelScreen() override;
    static engine::RefPtr<engine::Scene> createScene();

    /// Shows the entry of levelPage, springing open, and dims the arrow that would leave the
    /// pages.
    void NextPreviousMethod();
    /// Opens the activity whichLevel names (makeup, dress-up or photo shoot); otherwise nothing.
    void LevelRedirect();

    int getLevelPage() const { return levelPage; }

protected:
    bool buildContent() override;
    void handleTouchBegan() override;

private:
    void createEntries();
    void createArrows();
    void showStartingPage();
    void updateArrows();
    bool pressArrow(engine::Sprite* arrow, int step);
    void pressEntry(size_t index);

    // The four activity pictures; the first, the spa, is never shown.
    std::vector<engine::RefPtr<engine::Sprite>> levelEntries;
    int levelPage = 1;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* previousArrow = nullptr;
    engine::Sprite* homeButton = nullptr;
};
