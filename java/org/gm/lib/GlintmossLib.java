package org.gm.lib;

/** The game's natives. */
public final class GlintmossLib {
  private GlintmossLib() {}

  static {
    System.loadLibrary("tolvane");
  }

  public static native void nativeTest(String text);
  public static native int nativeCheckSafeFinish();
  public static native void nativeSendGameEvent(String name, String parameter);
  public static native int nativeGetPackFileAmount(int pack);
  public static native void nativeSetUnzipPackProgress(int pack, float percent);
  public static native void nativeReload();
  public static native void nativeResize();
  public static native void nativeRender();
  public static native void nativeDone();
  public static native void nativeSetRepairMode();
  public static native void nativeSetDefaultPath(String root);
  public static native void nativeSetDefaultAssetPath(String root, String folder);
  public static native void nativeOnBackKeyDown();
  public static native void nativeSendAPKVersion(int code, String version);
  public static native void nativeKeyVolumeUp();
  public static native void nativeKeyVolumeDown();
}
