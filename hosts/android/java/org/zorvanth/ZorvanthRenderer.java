package org.zorvanth;

/**
 * The native side of the game. The host calls nativeInit each time its drawing surface is
 * created (only the first call starts the game; a later one brings a new GL context, so the
 * library makes its textures, programs and buffers again and takes the new size),
 * nativeRender once per frame, and forwards touches (pixels, origin top left) and the
 * pause / resume of the activity.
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

    /**
     * Outside Android only: drops the GL context the library made for itself when no surface
     * context was current, as the system drops a paused surface's context. False on a device.
     */
    public static native boolean nativeLoseContext();
    /**
     * The last frame's pixels, RGBA rows bottom row first; null when they cannot be read. On a
     * device only until the surface swaps its buffers.
     */
    public static native byte[] nativeReadPixels();
    /**
     * What the last new context rebuilt against what is alive now:
     * "reloads=.. textures=made/alive programs=made/alive framebuffers=made/alive failed=..".
     */
    public static native String nativeReloadReport();

    /** How many times the application was created and launched in this process. */
    public static native int nativeLaunchCount();
    /** The facts line of the running game ("frames=.. scene=.. draw_calls=.."). */
    public static native String nativeFacts();
}
