#!/bin/sh
# A first start as a user would make it, without a display or a runtime folder: the log has no
# blank lines, nothing from SDL or Wayland, and the only lines that say "fail" are the game's own
# notes that a file is not in the data folder yet. The run counts its frames in words.
#   clean_start.sh PROGRAM FOLDER
program=$1
out=$2
rm -rf "$out/clean-data"
env -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u DISPLAY \
  "$program" --frames 1 --data "$out/clean-data" >"$out/clean.log" 2>&1 </dev/null
status=$?
fail() {
  echo "clean start: $1"
  cat "$out/clean.log"
  exit 1
}
[ "$status" -eq 0 ] || fail "exit $status"
grep -q '^$' "$out/clean.log" && fail "blank lines in the log"
grep -q 'XDG_RUNTIME_DIR' "$out/clean.log" && fail "SDL's runtime folder note in the log"
# The game looks in the data folder before the package and says so when a file is not there yet.
probe="I/libtolvane: open file fail OpenFileOnSDOnly : $out/clean-data/"
grep -qxF "${probe}pack0/config.xml" "$out/clean.log" || fail "no note that the settings are not saved yet"
others=$(grep -i 'fail' "$out/clean.log" | grep -vF "$probe")
[ -z "$others" ] || fail "lines that say fail: $others"
grep -qx 'tolvane: no display, running 1 frame headless' "$out/clean.log" || fail "no display note"
grep -qx 'I/libtolvane: tolvane: 1 frame' "$out/clean.log" || fail "no frame count"
exit 0
