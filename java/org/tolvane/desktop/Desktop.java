package org.tolvane.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * What the Java side's services do on the desktop: every call the library makes is written to the
 * call log, and the questions it asks get the answers set here. Nothing here acts like a phone.
 */
public final class Desktop {
  private Desktop() {}

  private static final List<String> calls = new ArrayList<>();

  /** Answers of the questions the library asks. */
  public static volatile boolean signedIn = false;
  public static volatile boolean pad = false;
  public static volatile boolean network = false;
  public static volatile boolean wifi = false;
  public static volatile boolean mobile3g = false;
  public static volatile boolean mobile2g = false;

  /** When set, the next call throws after it is logged (to see the library survive it). */
  public static volatile boolean throwNext = false;

  /** Logs one call as Class.method(arg, ...). */
  public static void record(String method, Object... args) {
    StringBuilder line = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; i++) {
      if (i > 0) line.append(", ");
      line.append(args[i]);
    }
    line.append(')');
    synchronized (calls) {
      calls.add(line.toString());
    }
    if (throwNext) {
      throwNext = false;
      throw new IllegalStateException("desktop: " + method + " asked to fail");
    }
  }

  public static List<String> calls() {
    synchronized (calls) {
      return new ArrayList<>(calls);
    }
  }

  public static void clear() {
    synchronized (calls) {
      calls.clear();
    }
  }
}
