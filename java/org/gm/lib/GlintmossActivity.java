package org.gm.lib;

import org.tolvane.desktop.Desktop;

/** The activity: opens links for the application object. */
public final class GlintmossActivity {
  private GlintmossActivity() {}

  public static void openURL(String url) { Desktop.record("GlintmossActivity.openURL", url); }
}
