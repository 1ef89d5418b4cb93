package com.kovar.lib;

/** The older activity's native: hands over the package path. */
public final class KovarActivity {
  private KovarActivity() {}

  public static native void nativeSetPaths(String packagePath);
}
