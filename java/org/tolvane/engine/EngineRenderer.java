package org.tolvane.engine;

/** The engine's renderer: first initialisation with the surface size, then one render per frame. */
public final class EngineRenderer {
  private EngineRenderer() {}

  // Whichever class is touched first loads the library; a second load is a no-op.
  static {
    System.loadLibrary("tolvane");
  }

  public static native void nativeInit(int width, int height);
  public static native void nativeRender();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
