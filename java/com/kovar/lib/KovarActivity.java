package com.kovar.lib;

/** The older activity's native: hands over the package path. */
public final class KovarActivity {
  private KovarActivity() {}

  // Whichever class is touched first loads the library; a second load is a no-op.
  static {
    System.loadLibrary("tolvane");
  }

  public static native void nativeSetPaths(String packagePath);
}
