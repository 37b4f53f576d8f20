// BridgeClass: the game's calls into the host activity (advertisements and rewarded videos),
// and the host's three callbacks into the game.
//
// Every call goes to a static method of HostActivityClassName through the engine's host
// channel; a method the host lacks is logged by the channel and skipped. The callbacks must
// run on the engine's main thread: they write the settings store and act on the running scene.
#pragma once

class BridgeClass {
public:
    BridgeClass() = delete;

    /// Asks the host to load an interstitial, unless one is already asked for and not shown.
    static void RequestFullScreenAd();
    /// Shows the loaded interstitial (the host decides whether there is one).
    static void ShowFullScreenAd();
    /// Clears both video flags and asks the host to play a rewarded video.
    static void ShowRewardedVideo();
};

/// The host has a banner loaded and leaves `ratio` of the screen's height to the game: the
/// running scene shrinks vertically to it over 0.5 s.
void callScaleMyView(float ratio);
/// The rewarded video was closed (true) / watched to the end (true); false changes nothing.
void callSetRewardedVideoClosed(bool closed);
void callSetRewardedVideoCompleted(bool completed);
