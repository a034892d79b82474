package org.zorvanth;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * Runs the game's first frames twice over, once with its surface kept and once losing the GL
 * context three times, as a paused activity does: at frame 90 (same size, around a pause and
 * resume), 120 (the surface comes back turned) and 150 (turned back). The frame after each
 * point is written out, so the two runs can be compared byte for byte.
 * Usage: java org.zorvanth.ContextLossCheck LIBRARY_PATH kept|lost OUT_DIR
 */
public final class ContextLossCheck {
    private static final int WIDTH = 720, HEIGHT = 1280;

    private ContextLossCheck() {}

    public static void main(String[] args) throws IOException {
        ZorvanthRenderer.load(args[0]);
        boolean lose = args[1].equals("lost");
        String out = args[2];

        ZorvanthRenderer.nativeInit(WIDTH, HEIGHT);
        for (int frame = 1; frame <= 160; frame++) {
            if (frame == 91) {
                ZorvanthRenderer.nativeOnPause();
                if (lose) System.out.println("dropped: " + ZorvanthRenderer.nativeLoseContext());
                ZorvanthRenderer.nativeOnResume();
                if (lose) ZorvanthRenderer.nativeInit(WIDTH, HEIGHT);
            } else if (lose && (frame == 121 || frame == 151)) {
                ZorvanthRenderer.nativeLoseContext();
                boolean turned = frame == 121;
                ZorvanthRenderer.nativeInit(turned ? HEIGHT : WIDTH, turned ? WIDTH : HEIGHT);
            }
            ZorvanthRenderer.nativeRender();
            if (frame == 91 || frame == 121 || frame == 151) {
                byte[] pixels = ZorvanthRenderer.nativeReadPixels();
                if (pixels == null) {
                    System.out.println("frame " + frame + ": unreadable");
                    continue;
                }
                System.out.println("frame " + frame + ": bytes=" + pixels.length + " lit=" + litPercent(pixels));
                Files.write(Paths.get(out, "frame" + frame + ".rgba"), pixels);
            }
            if (lose && (frame == 91 || frame == 121 || frame == 151))
                System.out.println("reload: " + ZorvanthRenderer.nativeReloadReport());
        }
        System.out.println("launches=" + ZorvanthRenderer.nativeLaunchCount());
    }

    /** Share of pixels that are not black, in whole percent. */
    private static int litPercent(byte[] rgba) {
        int pixels = rgba.length / 4, lit = 0;
        for (int i = 0; i < rgba.length; i += 4)
            if ((rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0) lit++;
        return pixels == 0 ? 0 : 100 * lit / pixels;
    }
}
