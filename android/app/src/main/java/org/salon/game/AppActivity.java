package org.salon.game;

import android.os.Handler;
import android.os.Looper;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity. SDL supplies the window, the GL ES 2.0 context, touches, the back key and
 * the lifecycle, and runs the game on its own thread (SDL_main in libmain.so). The three static
 * methods are the host bridge the game calls through JNI; the three natives are how the host
 * answers it.
 *
 * <p>Without an ad SDK the bridge answers as the desktop host does: interstitials are asked for
 * and shown without anything to show, and a rewarded video "plays" for three seconds, then
 * reports itself closed and watched to the end. A studio plugs its ad SDK in here: load and show
 * interstitials in {@link #requestNewInterstitial} and {@link #ShowFullScreenAd}, show the
 * rewarded video in {@link #ShowRewardedVideo} and report its outcome through
 * {@code callSetRewardedVideoClosed} and {@code callSetRewardedVideoCompleted}, and when a banner
 * has loaded report the share of the screen's height it leaves to the game through
 * {@code callScaleMyView} (above 0, at most 1).
 */
public class AppActivity extends SDLActivity {
    /** How long the stand-in rewarded video plays, as on the desktop. */
    static final long REWARDED_VIDEO_MILLIS = 3000;

    private static final Handler mainThread = new Handler(Looper.getMainLooper());

    /** SDL2 itself, then the game (SDL2_image, SDL2_mixer and libplist are linked into it). */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    /** The game would like an interstitial ready for the next ShowFullScreenAd. */
    public static void requestNewInterstitial() {}

    /** The game shows an interstitial now (between screens). */
    public static void ShowFullScreenAd() {}

    /** The game shows a rewarded video; the answer comes through the two natives. */
    public static void ShowRewardedVideo() {
        mainThread.postDelayed(
                () -> {
                    callSetRewardedVideoClosed(true);
                    callSetRewardedVideoCompleted(true);
                },
                REWARDED_VIDEO_MILLIS);
    }

    // The natives hand their call to the game's thread (they may be called from any thread).
    private static native void callScaleMyView(float ratio);

    private static native void callSetRewardedVideoClosed(boolean closed);

    private static native void callSetRewardedVideoCompleted(boolean completed);
}
