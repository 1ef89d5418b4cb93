package org.gm.lib;

import org.tolvane.desktop.Desktop;

/** Told by the library's crash handler before the signal goes on. */
public final class GlintmossCrashHandler {
  private GlintmossCrashHandler() {}

  public static void onJniException() { Desktop.record("GlintmossCrashHandler.onJniException"); }
}
