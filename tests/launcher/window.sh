#!/bin/sh
# The game in a window on a display (Xvfb's, through SDL's x11 driver): the window's first frame is
# the splash, then comes the main menu, each as the headless run draws it and not black.
#   window.sh PROGRAM JUDGE FOLDER
# JUDGE compares two pictures (PictureDifference.cpp). Exits 77, which ctest counts as skipped, when there is no Xvfb.
program=$1
judge=$2
out=$3

for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window: skipped: no $tool to open a window on Xvfb (Debian's xvfb and xauth; scripts/install-deps installs them)"
    exit 77
  fi
done
rm -rf "$out" && mkdir -p "$out" || exit 1

fail() {
  echo "window: $1"
  [ -n "${2:-}" ] && tail -n 40 "$2"
  exit 1
}

# The first frame (the splash), the first frame of the main menu and the menu once it has settled.
frames="1 3 40"
for f in $frames; do
  SDL_VIDEODRIVER=offscreen "$program" --headless --frames "$f" --data "$out/headless-$f" \
    --screenshot "$out/headless-$f.png" >"$out/headless-$f.log" 2>&1 </dev/null ||
    fail "the headless run of $f frames failed" "$out/headless-$f.log"
done

# Each picture comes from a run in a window that stops on its frame and saves it.
for f in $frames; do
  xvfb-run -a -s "-screen 0 1280x800x24" env SDL_VIDEODRIVER=x11 \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/window.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" --frames "$f" --data "$out/window-$f" --screenshot "$out/window-$f.png" \
    >"$out/window-$f.log" 2>&1 </dev/null
  status=$?
  [ "$status" -eq 0 ] || fail "the run of $f frames in a window exited with $status" "$out/window-$f.log"
  grep -q 'tolvane: no display' "$out/window-$f.log" && fail "the launcher opened no window on Xvfb" \
    "$out/window-$f.log"
  grep -qx "I/libtolvane: tolvane: $f frames\?" "$out/window-$f.log" || grep -q "tolvane: $f frame" \
    "$out/window-$f.log" || fail "the window did not run $f frames" "$out/window-$f.log"
  "$judge" "$out/window-$f.png" "$out/headless-$f.png" || fail "frame $f of the window is not the headless one"
done
exit 0
