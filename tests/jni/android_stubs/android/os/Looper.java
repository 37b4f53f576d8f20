package android.os;

/** The little of Android's Looper the host activity uses, to compile and run it on a desktop JVM. */
public final class Looper {
    private static final Looper MAIN = new Looper();

    private Looper() {}

    public static Looper getMainLooper() {
        return MAIN;
    }
}
