package org.zorvanth;

/**
 * A minimal host outside Android: loads the library, creates the "surface" twice as a
 * device rotation would, runs a few frames with a touch and a pause / resume, and prints
 * what the library reports.
 * Usage: java org.zorvanth.ZorvanthHost LIBRARY_PATH [WIDTH HEIGHT FRAMES]
 */
public final class ZorvanthHost {
    public static void main(String[] args) {
        String library = args.length > 0 ? args[0] : "";
        int width = args.length > 2 ? Integer.parseInt(args[1]) : 720;
        int height = args.length > 2 ? Integer.parseInt(args[2]) : 1280;
        int frames = args.length > 3 ? Integer.parseInt(args[3]) : 30;

        ZorvanthRenderer.load(library);
        System.out.println("loaded");

        ZorvanthRenderer.nativeInit(width, height);
        System.out.println("after first init: launches=" + ZorvanthRenderer.nativeLaunchCount());
        ZorvanthRenderer.nativeInit(width, height);
        System.out.println("after second init: launches=" + ZorvanthRenderer.nativeLaunchCount());

        for (int i = 0; i < frames; i++) {
            if (i == frames / 2) {
                ZorvanthRenderer.nativeTouchesBegin(0, width * 0.5f, height * 0.5f);
                ZorvanthRenderer.nativeTouchesMove(new int[] {0}, new float[] {width * 0.5f},
                                                   new float[] {height * 0.4f});
                ZorvanthRenderer.nativeTouchesEnd(0, width * 0.5f, height * 0.4f);
            }
            ZorvanthRenderer.nativeRender();
        }
        ZorvanthRenderer.nativeOnPause();
        ZorvanthRenderer.nativeOnResume();
        ZorvanthRenderer.nativeRender();
        System.out.println("facts: " + ZorvanthRenderer.nativeFacts());
    }
}
