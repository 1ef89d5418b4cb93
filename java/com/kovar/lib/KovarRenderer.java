package com.kovar.lib;

/** The older renderer's natives; the library keeps them and does nothing in them. */
public final class KovarRenderer {
  private KovarRenderer() {}

  public static native void nativeRender();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
