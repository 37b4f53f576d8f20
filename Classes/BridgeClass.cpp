/*
 * Turns ad requests into calls of static host methods, and keeps what the host reports back as
 * values in the settings store, where a request flag stops a second load before the first is
 * shown.
 */
#include "BridgeClass.h"

#include "GameGlobals.h"
#include "engine/actions/actions.h"
#include "engine/platform/host_channel.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/settings_store.h"

using namespace engine;

namespace {

void callHost(const char* method) {
    hostChannel().callStaticVoidMethod(HostActivityClassName, method, "()V");
}

} // namespace

void BridgeClass::RequestFullScreenAd() {
    if (isAdRequested) return;
    isAdRequested = true;
    callHost("requestNewInterstitial");
}

void BridgeClass::ShowFullScreenAd() {
    isAdRequested = false;
    callHost("ShowFullScreenAd");
}

void BridgeClass::ShowRewardedVideo() {
    // Both flags are cleared before the host is called, so a report about this video cannot be
    // wiped afterwards.
    saveSetting(kIsVideoClosedKey, false);
    saveSetting(kIsVideoCompletedKey, false);
    callHost("ShowRewardedVideo");
}

void callScaleMyView(float ratio) {
    saveSetting(kIsAdLoadedKey, true);
    saveSetting(kAdScaleRatioKey, ratio);
    // The ratio is already stored here, so it is kept even when no scene is running.
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    float stored = SettingsStore::getInstance()->getFloatForKey(kAdScaleRatioKey, 0.0f);
    running->runAction(ScaleTo::create(0.5f, 1.0f, stored));
}

void callSetRewardedVideoClosed(bool closed) {
    // A false report leaves an earlier true standing until the next ShowRewardedVideo.
    if (closed) saveSetting(kIsVideoClosedKey, true);
}

void callSetRewardedVideoCompleted(bool completed) {
    if (completed) saveSetting(kIsVideoCompletedKey, true);
}
