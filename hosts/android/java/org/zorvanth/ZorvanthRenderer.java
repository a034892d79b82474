package org.zorvanth;

/**
 * The native side of the game. The host calls nativeInit each time its drawing surface is
 * created (only the first call starts the game), nativeRender once per frame, and forwards
 * touches (pixels, origin top left) and the pause / resume of the activity.
 */
public final class ZorvanthRenderer {
    private ZorvanthRenderer() {}

    public static void load(String libraryPath) {
        if (libraryPath != null && !libraryPath.isEmpty()) {
            System.load(new java.io.File(libraryPath).getAbsolutePath());
        } else {
            System.loadLibrary("zorvanth");
        }
    }

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    /** How many times the application was created and launched in this process. */
    public static native int nativeLaunchCount();
    /** The facts line of the running game ("frames=.. scene=.. draw_calls=.."). */
    public static native String nativeFacts();
}
