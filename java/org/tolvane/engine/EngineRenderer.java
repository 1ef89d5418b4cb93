package org.tolvane.engine;

/** The engine's renderer: first initialisation with the surface size, then one render per frame. */
public final class EngineRenderer {
  private EngineRenderer() {}

  public static native void nativeInit(int width, int height);
  public static native void nativeRender();
  public static native void nativeOnPause();
  public static native void nativeOnResume();
}
