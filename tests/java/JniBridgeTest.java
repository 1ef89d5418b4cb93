import com.kovar.lib.KovarActivity;
import com.kovar.lib.KovarRenderer;
import java.io.ByteArrayOutputStream;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import org.gm.lib.GlintmossLib;
import org.tolvane.desktop.Desktop;
import org.tolvane.engine.EngineRenderer;

/**
 * Loads the real library into this JVM and drives its natives from several threads while frames
 * run. The parent run starts a child JVM that does the driving, so it can read the child's native
 * log (stderr) as well as the checks the child made in process.
 * Arguments: java executable, class path, library path, assets folder.
 */
public class JniBridgeTest {
  static int passed = 0;
  static int failed = 0;

  static void check(boolean ok, String what) {
    if (ok) {
      passed++;
    } else {
      failed++;
      System.out.println("FAILED: " + what);
    }
  }

  static native int probeServices();
  static native void probeFromNativeThread(int calls);

  static final String DATA_NAME = "d\u00e9p\u00f4t-\u4e2d\u6587";

  public static void main(String[] args) throws Exception {
    if (args.length > 0 && args[0].equals("--drive")) {
      drive(args[1], args[2]);
      return;
    }
    String java = args[0];
    String classes = args[1];
    String libs = args[2];
    String assets = args[3];
    Path data = Files.createTempDirectory("tolvane-jvm");
    List<String> command = List.of(java, "-Xcheck:jni", "-Djava.library.path=" + libs, "-cp", classes,
        "JniBridgeTest", "--drive", data.toString(), assets);
    Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
    String output = readAll(child.getInputStream());
    int code = child.waitFor();
    System.out.print(output);
    check(code == 0, "the driving JVM exits 0 (was " + code + ")");

    for (String line : output.split("\n")) {
      if (line.startsWith("CHECK ok ")) passed++;
      if (line.startsWith("CHECK failed ")) failed++;
    }
    check(output.contains("CHECK done"), "the driver ran to its end");

    String root = data + "/" + DATA_NAME + "/";
    String[] nativeLog = {
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultPath",
        "I/libtolvane: " + root,
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeSetDefaultAssetPath",
        "I/libtolvane: " + assets + " assets/",
        "JNI: a string holding a NUL character was refused",
        "JNI: showFullADChartboostInterstitial threw an exception",
        "IllegalStateException: desktop: Velomir.showFullADChartboostInterstitial asked to fail",
        "I/libtolvane: Game Initialize Success",
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeOnBackKeyDown",
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUp ",
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeKeyVolumeUpDown ",
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeReload",
        "I/libtolvane: ---------------Java_org_gm_lib_GlintmossLib_nativeDone",
        "JNI: static method org/gm/lib/Velomir.noSuchMethod()V not found",
        "JNI: class no/such/Class not found",
    };
    for (String line : nativeLog) check(output.contains(line), "native log has: " + line);
    // What -Xcheck:jni reports about a pending exception, a leaked reference or a bad call (the
    // thrown exception above is described on purpose, so its trace is not one of them).
    String[] forbidden = {"WARNING in native method", "FATAL ERROR", "JNI local refs"};
    for (String bad : forbidden) check(!output.contains(bad), "no JNI check complaint: " + bad);

    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }

  static String readAll(InputStream in) throws Exception {
    ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    in.transferTo(bytes);
    return bytes.toString(StandardCharsets.UTF_8);
  }

  static void report(boolean ok, String what) {
    System.out.println((ok ? "CHECK ok " : "CHECK failed ") + what);
  }

  static long count(String call) {
    return Desktop.calls().stream().filter(call::equals).count();
  }

  static void drive(String dataDir, String assets) throws Exception {
    System.loadLibrary("tolvane");
    System.loadLibrary("tolvane_jniprobe");
    Path root = Path.of(dataDir, DATA_NAME);
    Files.createDirectories(root);

    // Paths arrive before the renderer; null reads as empty, an embedded NUL is refused.
    GlintmossLib.nativeSetDefaultPath(root + "/");
    GlintmossLib.nativeSetDefaultAssetPath(assets, "assets/");
    GlintmossLib.nativeSetDefaultPath(null);
    GlintmossLib.nativeSetDefaultPath("bad\u0000path");
    KovarActivity.nativeSetPaths("/pkg/app.apk");

    // The start-up advertisement's Java method throws: the library clears it and carries on.
    Desktop.throwNext = true;
    EngineRenderer.nativeInit(960, 640);
    report(count("Velomir.showFullADChartboostInterstitial(tolvane-android-ad-unit)") == 1,
        "the start-up advertisement reached the Java side once");

    AtomicBoolean running = new AtomicBoolean(true);
    Thread frames = new Thread(() -> {
      while (running.get()) {
        EngineRenderer.nativeRender();
        KovarRenderer.nativeRender();
      }
    }, "frames");
    List<Throwable> errors = new ArrayList<>();
    Thread events = new Thread(() -> {
      for (int i = 0; i < 300; i++) {
        GlintmossLib.nativeSendGameEvent("GE_VARIABLE_CHANGED", "v" + i);
        GlintmossLib.nativeSendGameEvent(i % 2 == 0 ? null : "no such event", null);
        GlintmossLib.nativeSetUnzipPackProgress(i % 3, i);
        if (GlintmossLib.nativeGetPackFileAmount(1) != 2500) errors.add(new AssertionError("amount"));
      }
    }, "java-events");
    Thread keys = new Thread(() -> {
      for (int i = 0; i < 100; i++) {
        if (i % 2 == 0) GlintmossLib.nativeKeyVolumeUp(); else GlintmossLib.nativeKeyVolumeDown();
        GlintmossLib.nativeTest("t\u00e9st");
        GlintmossLib.nativeOnBackKeyDown();
        GlintmossLib.nativeSendAPKVersion(3, i % 2 == 0 ? null : "1.0.\u4e8c");
        if (GlintmossLib.nativeCheckSafeFinish() != 1) errors.add(new AssertionError("finish"));
        GlintmossLib.nativeReload();
      }
    }, "java-keys");
    frames.start();
    events.start();
    keys.start();
    events.join();
    keys.join();
    Thread.sleep(100);
    running.set(false);
    frames.join();
    report(errors.isEmpty(), "natives answered right on other threads " + errors);

    // A lost surface: the renderer initialises again, the game stays.
    Desktop.clear();
    EngineRenderer.nativeInit(1024, 768);
    report(Desktop.calls().isEmpty(), "a second initialisation does not launch again " + Desktop.calls());

    Desktop.pad = true;
    Desktop.signedIn = true;
    Desktop.wifi = true;
    int answers = probeServices();
    report(answers == (1 | 4 | 8 | 16 | 32), "boolean answers and skipped misses (" + answers + ")");
    String[] expected = {
        "Velomir.IsPad()", "Velomir.IsNetworkEnable()", "Velomir.isGooglePlaySignin()", "gm.Velomir.isWifiConnect()",
        "Velomir.OpenLeaderBoard(board-1)", "Velomir.UpdateLeaderBoardScore(STAGE_LB_ZUMBREL, 42)",
        "Velomir.ShareText(share, \u4e2d\u6587 \ud83d\ude00)",
        "Velomir.GotoGooglePlayPage(market://details?id=com.example)",
        "Velomir.showBannerAtOffsetToTop(tolvane-android-ad-unit, 12)", "frowlet.VelomirA.ChannelInit()",
        "Velomir.hideSplash()", "GlintmossActivity.openURL(https://example.org/)",
    };
    for (String call : expected) report(count(call) >= 1, "call log has " + call);

    Desktop.clear();
    Desktop.signedIn = false;
    probeServices();
    report(count("Velomir.GooglePlaySignin()") == 1 && count("Velomir.OpenLeaderBoard(board-1)") == 0
            && count("Velomir.UpdateLeaderBoardScore(STAGE_LB_ZUMBREL, 42)") == 0,
        "not signed in: a sign-in instead of the board, no score " + Desktop.calls());

    Desktop.clear();
    probeFromNativeThread(200);
    report(count("Velomir.ShareText(native, thread)") == 200, "calls from a native thread");

    // The done call from another thread while frames run.
    running.set(true);
    Thread frames2 = new Thread(() -> {
      while (running.get()) EngineRenderer.nativeRender();
    }, "frames");
    frames2.start();
    Thread done = new Thread(GlintmossLib::nativeDone, "java-done");
    done.start();
    done.join();
    Thread.sleep(50);
    running.set(false);
    frames2.join();
    EngineRenderer.nativeRender();
    System.out.println("CHECK done");
  }
}
