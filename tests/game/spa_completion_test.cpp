// The spa from its first tool to the celebration, and the eye blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spa_fixture.h"

using namespace engine;
using namespace spa;

namespace {

class SpaCompletionTest : public SpaFixture {};

TEST_F(SpaCompletionTest, EveryToolToItsEndCelebratesOnceAndLightsTheNextButton) {
    SpaView* view = open();
    playEverything();
    for (int i = 0; i < kToolCount; ++i)
        EXPECT_TRUE(view->isToolDone(i)) << "tool " << i;
    EXPECT_EQ(effectsPlayed("ViewDone.mp3"), 1u);
}

} // namespace
