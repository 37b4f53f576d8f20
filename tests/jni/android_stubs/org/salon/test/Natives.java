package org.salon.test;

/** Loads the game's JNI glue into the class loader of the host activity, as the app's own does. */
public final class Natives {
    private Natives() {}

    public static void load(String path) {
        System.load(path);
    }
}
