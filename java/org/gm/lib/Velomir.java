package org.gm.lib;

import org.tolvane.desktop.Desktop;

/** The services the library calls: advertisements, the games service, store pages, links. */
public final class Velomir {
  private Velomir() {}

  public static void ShowExitGameDialog() { Desktop.record("Velomir.ShowExitGameDialog"); }
  public static void showFullAD(String id) { Desktop.record("Velomir.showFullAD", id); }
  public static void showFullADChartboostInterstitial(String id) {
    Desktop.record("Velomir.showFullADChartboostInterstitial", id);
  }
  public static void showBannerAD(String id) { Desktop.record("Velomir.showBannerAD", id); }
  public static void showBannerAtOffsetToTop(String id, int offset) {
    Desktop.record("Velomir.showBannerAtOffsetToTop", id, offset);
  }
  public static void hideBannerAD() { Desktop.record("Velomir.hideBannerAD"); }
  public static void hideSplash() { Desktop.record("Velomir.hideSplash"); }
  public static void GooglePlaySignin(String text) { Desktop.record("Velomir.GooglePlaySignin", text); }
  public static boolean isGooglePlaySignin() {
    Desktop.record("Velomir.isGooglePlaySignin");
    return Desktop.signedIn;
  }
  public static void OpenAchieve(String id) { Desktop.record("Velomir.OpenAchieve", id); }
  public static void OpenLeaderBoard(String id) { Desktop.record("Velomir.OpenLeaderBoard", id); }
  public static void UpdateLeaderBoardScore(String id, int score) {
    Desktop.record("Velomir.UpdateLeaderBoardScore", id, score);
  }
  public static void GotoGooglePlayPage() { Desktop.record("Velomir.GotoGooglePlayPage"); }
  public static void GotoGooglePlayPage(String link) { Desktop.record("Velomir.GotoGooglePlayPage", link); }
  public static void GotoURL(String url) { Desktop.record("Velomir.GotoURL", url); }
  public static void ShareText(String first, String second) { Desktop.record("Velomir.ShareText", first, second); }
  public static boolean IsPad() {
    Desktop.record("Velomir.IsPad");
    return Desktop.pad;
  }
  public static boolean IsNetworkEnable() {
    Desktop.record("Velomir.IsNetworkEnable");
    return Desktop.network;
  }
}
