package com.kovar.lib;

/** The older renderer's natives; the library keeps them and does nothing in them. */
public final class KovarRenderer {
  private KovarRenderer() {}

  // Whichever class is touched first loads the library; a second load is a no-op.
  static {
    System.loadLibrary("tolvane");
  }

  public static native void nativeRender();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
