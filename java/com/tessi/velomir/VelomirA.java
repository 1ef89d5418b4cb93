package com.tessi.velomir;

import org.tolvane.desktop.Desktop;

/** Unpacking of the second asset pack. */
public final class VelomirA {
  private VelomirA() {}

  public static void unzipSecondAsserts() { Desktop.record("tessi.VelomirA.unzipSecondAsserts"); }
}
