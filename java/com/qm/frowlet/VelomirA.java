package com.qm.frowlet;

import org.tolvane.desktop.Desktop;

/** Unpacking of the first asset packs and the distribution channel's account functions. */
public final class VelomirA {
  private VelomirA() {}

  public static void unzipSplashAsserts() { Desktop.record("frowlet.VelomirA.unzipSplashAsserts"); }
  public static void unzipFirstAsserts() { Desktop.record("frowlet.VelomirA.unzipFirstAsserts"); }
  public static void ChannelInit() { Desktop.record("frowlet.VelomirA.ChannelInit"); }
  public static void ChannelLogin() { Desktop.record("frowlet.VelomirA.ChannelLogin"); }
  public static void ChannelQuit() { Desktop.record("frowlet.VelomirA.ChannelQuit"); }
  public static void ChannelLoginServer() { Desktop.record("frowlet.VelomirA.ChannelLoginServer"); }
  public static void ChannelUserCenter() { Desktop.record("frowlet.VelomirA.ChannelUserCenter"); }
  public static void ChannelQueryPlatformInfo() { Desktop.record("frowlet.VelomirA.ChannelQueryPlatformInfo"); }
}
