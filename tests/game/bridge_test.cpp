// The host bridge: interstitial bookkeeping, the video flags, the banner squeeze, and the
// desktop host's pretend answers.
#include <gtest/gtest.h>

#include "BridgeClass.h"
#include "GameGlobals.h"
#include "SceneDirectory.h"
#include "engine/platform/host_channel.h"
#include "engine/runner/desktop_host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings_store.h"
#include "harness.h"

using namespace engine;

namespace {

// Exercises the host bridge in both directions. Calls going out through BridgeClass are counted on
// a recording host, while answers coming in through the call... functions end up in the settings
// store and, for the banner, on the running scene. The settings keys are the state both directions
// share, so tests read them back, in places after reopening the file. The last two tests install a
// DesktopHostChannel instead, whose answers arrive as advance() moves game time on.
class BridgeTest : public GameHarness {
protected:
    SettingsStore& settings() { return *SettingsStore::getInstance(); }
};

TEST_F(BridgeTest, OneInterstitialRequestUntilItIsShown) {
    auto first = createSceneOf(SceneKind::Makeup);
    auto second = createSceneOf(SceneKind::Dressup);
    // Two scenes were created but one request went out: the second finds the first still
    // outstanding. Showing the ad clears that, so the third scene raises the count to 2.
    EXPECT_EQ(host().count("requestNewInterstitial"), 1u);

    BridgeClass::ShowFullScreenAd();
    BridgeClass::ShowFullScreenAd(); // shown whether or not one is outstanding
    EXPECT_EQ(host().count("ShowFullScreenAd"), 2u);
    auto third = createSceneOf(SceneKind::PhotoShoot);
    EXPECT_EQ(host().count("requestNewInterstitial"), 2u);

    for (const auto& call : host().calls()) {
        EXPECT_EQ(call.className, HostActivityClassName);
        // In JNI notation this is a method that takes no arguments and returns nothing.
        EXPECT_EQ(call.signature, "()V");
    }
}

TEST_F(BridgeTest, VideoFlagsResetOnShowAndOnlyTrueSetsThem) {
    settings().setBoolForKey(kIsVideoClosedKey, true);
    settings().setBoolForKey(kIsVideoCompletedKey, true);
    BridgeClass::ShowRewardedVideo();
    EXPECT_EQ(host().count("ShowRewardedVideo"), 1u);
    // The default is true, so this passes on a stored false and not on a missing key.
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoClosedKey, true));
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoCompletedKey, true));

    callSetRewardedVideoClosed(false);
    callSetRewardedVideoCompleted(false);
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoClosedKey, true));
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoCompletedKey, true));

    callSetRewardedVideoClosed(true);
    callSetRewardedVideoCompleted(true);
    // A false that follows a true must leave the flag set.
    callSetRewardedVideoClosed(false);
    callSetRewardedVideoCompleted(false);
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));

    // Every write reached the file.
    reopenSettings();
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));
}

TEST_F(BridgeTest, BannerSqueezesTheRunningSceneVerticallyOverHalfASecond) {
    Director::getInstance()->runWithScene(createSceneOf(SceneKind::Makeup));
    Scene* scene = Director::getInstance()->getRunningScene();
    callScaleMyView(0.8f);
    reopenSettings(); // both keys reached the file
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 0.8f);
    EXPECT_TRUE(settings().getBoolForKey(kIsAdLoadedKey));
    // Halfway through the half second, a linear squeeze would stand at 0.9. The bounds ask just
    // that it is under way, whatever its easing.
    advance(0.25);
    EXPECT_GT(scene->getScaleY(), 0.8f);
    EXPECT_LT(scene->getScaleY(), 1.0f);
    advance(0.25);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.8f);
}

TEST_F(BridgeTest, BannerWithoutARunningSceneOnlyStoresTheKeys) {
    callScaleMyView(0.7f);
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 0.7f);
    EXPECT_TRUE(settings().getBoolForKey(kIsAdLoadedKey));
    // This scene starts after the banner call and stays at full height for a whole second, so the
    // stored 0.7 is not applied to it later.
    Director::getInstance()->runWithScene(createSceneOf(SceneKind::Makeup));
    advance(1.0);
    EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 1.0f);
}

TEST_F(BridgeTest, DesktopHostTracesItsCallsAndPlaysTheVideoForThreeSeconds) {
    auto desktop = std::make_unique<DesktopHostChannel>(DesktopHostChannel::Callbacks{
        callScaleMyView, callSetRewardedVideoClosed, callSetRewardedVideoCompleted});
    // Taken before the move below empties `desktop`; the test still needs the channel to announce
    // the banner.
    DesktopHostChannel* channel = desktop.get();
    setHostChannel(std::move(desktop));
    Director::getInstance()->runWithScene(createSceneOf(SceneKind::PhotoShoot));
    channel->announceBanner(0.9f, 1.0f);
    BridgeClass::ShowFullScreenAd();
    BridgeClass::ShowRewardedVideo();
    EXPECT_EQ(traceOf("host"), (std::vector<std::string>{"host requestNewInterstitial",
                                                         "host ShowFullScreenAd", "host ShowRewardedVideo"}));

    // The times add up from the calls above: at 1.05 s the banner, announced for 1.0 s, has
    // arrived; at 2.85 s the video is still running; at 3.05 s it has ended and both flags are
    // set.
    advance(1.05);
    EXPECT_FLOAT_EQ(settings().getFloatForKey(kAdScaleRatioKey), 0.9f);
    advance(1.8);
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoCompletedKey));
    advance(0.2);
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoClosedKey));
    EXPECT_TRUE(settings().getBoolForKey(kIsVideoCompletedKey));
    // The squeeze began at about 1.0 s and takes half a second, so it is long finished.
    EXPECT_FLOAT_EQ(Director::getInstance()->getRunningScene()->getScaleY(), 0.9f);
}

TEST_F(BridgeTest, DesktopHostDropsItsAnswersWhenReplaced) {
    setHostChannel(std::make_unique<DesktopHostChannel>(DesktopHostChannel::Callbacks{
        callScaleMyView, callSetRewardedVideoClosed, callSetRewardedVideoCompleted}));
    BridgeClass::ShowRewardedVideo();
    setHostChannel(std::make_unique<RecordingHostChannel>());
    // Runs past the three seconds after which the replaced channel would have answered.
    advance(3.5);
    EXPECT_FALSE(settings().getBoolForKey(kIsVideoClosedKey));
}

} // namespace
