package com.gm.lib;

import org.tolvane.desktop.Desktop;

/** The network-type questions. */
public final class Velomir {
  private Velomir() {}

  public static boolean isWifiConnect() {
    Desktop.record("gm.Velomir.isWifiConnect");
    return Desktop.wifi;
  }
  public static boolean is3GConnect() {
    Desktop.record("gm.Velomir.is3GConnect");
    return Desktop.mobile3g;
  }
  public static boolean is2GConnect() {
    Desktop.record("gm.Velomir.is2GConnect");
    return Desktop.mobile2g;
  }
}
