package org.zorvanth;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * Runs the game twice over the same frames and touches, once with its surface kept and once
 * losing the GL context at four points, as a paused or turned phone does: on the main menu
 * around a pause and resume, coming back turned (the other size), turned back, and in the
 * middle of the first battle. The frame right after each point is written out, so the two
 * runs can be compared byte for byte.
 * Usage: java org.zorvanth.ContextLossCheck LIBRARY_PATH kept|lost OUT_DIR
 */
public final class ContextLossCheck {
    private static final int WIDTH = 720, HEIGHT = 1280;

    private final boolean lose;
    private final String out;

    private ContextLossCheck(boolean lose, String out) {
        this.lose = lose;
        this.out = out;
    }

    public static void main(String[] args) throws IOException {
        ZorvanthRenderer.load(args[0]);
        new ContextLossCheck(args[1].equals("lost"), args[2]).run();
    }

    private void run() throws IOException {
        ZorvanthRenderer.nativeInit(WIDTH, HEIGHT);
        frames(90);
        ZorvanthRenderer.nativeOnPause();
        if (lose) System.out.println("dropped: " + ZorvanthRenderer.nativeLoseContext());
        ZorvanthRenderer.nativeOnResume();
        newSurface(WIDTH, HEIGHT);
        frameAfter("menu");
        frames(29);
        newSurface(HEIGHT, WIDTH);
        frameAfter("turned");
        frames(29);
        newSurface(WIDTH, HEIGHT);
        frameAfter("back");

        // New game, easy, mission 1 (the buttons' places on a 720 x 1280 surface), then a
        // finger on the craft while the first squadrons come.
        tap(360, 490);
        frames(60);
        tap(360, 440);
        frames(60);
        tap(360, 345);
        frames(240);
        ZorvanthRenderer.nativeTouchesBegin(0, 360, 1100);
        frames(60);
        ZorvanthRenderer.nativeTouchesMove(new int[] {0}, new float[] {420}, new float[] {1050});
        frames(60);
        newSurface(WIDTH, HEIGHT);
        frameAfter("battle");
        System.out.println("facts: " + ZorvanthRenderer.nativeFacts());
        System.out.println("launches=" + ZorvanthRenderer.nativeLaunchCount());
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) ZorvanthRenderer.nativeRender();
    }

    private static void tap(float x, float y) {
        ZorvanthRenderer.nativeTouchesBegin(0, x, y);
        ZorvanthRenderer.nativeRender();
        ZorvanthRenderer.nativeTouchesEnd(0, x, y);
    }

    /** In the losing run: the context goes and the surface comes back at the given size. */
    private void newSurface(int width, int height) {
        if (!lose) return;
        ZorvanthRenderer.nativeLoseContext();
        long start = System.nanoTime();
        ZorvanthRenderer.nativeInit(width, height);
        long micros = (System.nanoTime() - start) / 1000;
        System.out.println("reload: " + ZorvanthRenderer.nativeReloadReport());
        System.out.println("new surface took " + micros / 1000.0 + " ms");
    }

    private void frameAfter(String name) throws IOException {
        ZorvanthRenderer.nativeRender();
        byte[] pixels = ZorvanthRenderer.nativeReadPixels();
        if (pixels == null) {
            System.out.println(name + ": unreadable");
            return;
        }
        System.out.println(name + ": bytes=" + pixels.length + " lit=" + litPercent(pixels));
        Files.write(Paths.get(out, name + ".rgba"), pixels);
    }

    /** Share of pixels that are not black, in whole percent. */
    private static int litPercent(byte[] rgba) {
        int pixels = rgba.length / 4, lit = 0;
        for (int i = 0; i < rgba.length; i += 4)
            if ((rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0) lit++;
        return pixels == 0 ? 0 : 100 * lit / pixels;
    }
}
