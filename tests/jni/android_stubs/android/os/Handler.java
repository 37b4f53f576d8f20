package android.os;

/**
 * The little of Android's Handler the host activity uses. Posted work runs at once, and the
 * delay it asked for is kept for the test to read.
 */
public class Handler {
    public static long lastDelayMillis = -1;

    public Handler(Looper looper) {}

    public final boolean postDelayed(Runnable work, long delayMillis) {
        lastDelayMillis = delayMillis;
        work.run();
        return true;
    }
}
