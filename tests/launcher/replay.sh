#!/bin/sh
# The recorded stage-1 replay, played headless by the launcher in a fresh data folder:
#   - the run ends in the recording's last frame, in which the success panel opens (the panel's log
#     line comes after that frame's touches), and every touch goes in at its recorded frame (the run
#     records itself back line for line);
#   - the saved progress unlocks stage 2: "StageProcess" is 2, and on the next start stage 2's
#     button starts a stage, which it does not in a fresh data folder;
#   - a second run in another fresh folder, with the same seed, leaves the same files byte for byte
#     and logs the same lines.
#   replay.sh PROGRAM REPLAY FOLDER
program=$1
replay=$2
out=$3
seed=1
rm -rf "$out" && mkdir -p "$out" || exit 1

fail() {
  echo "replay: $1"
  [ -n "${2:-}" ] && tail -n 40 "$2"
  exit 1
}

touchLines() { grep -v -e '^#' -e '^[[:space:]]*$' "$1"; }
last=$(touchLines "$replay" | awk 'END { print $1 }')
[ -n "$last" ] || fail "no touches in $replay"

# play NAME: the whole replay in the fresh data folder $out/NAME, recorded to $out/NAME.txt.
play() {
  "$program" --headless --seed "$seed" --frames "$last" --data "$out/$1" --touches "$replay" \
    --record "$out/$1.txt" >"$out/$1.log" 2>&1 </dev/null
  status=$?
  [ "$status" -eq 0 ] || fail "the run in $out/$1 exited with $status" "$out/$1.log"
}

play first
log=$out/first.log
success='I/libtolvane: BattleStageResultLayer show success'
grep -qxF "I/libtolvane: tolvane: $last frames" "$log" || fail "the run did not end after frame $last" "$log"
grep -qF 'BattleStageResultLayer show failure' "$log" && fail "a failure panel opened" "$log"
[ "$(grep -cxF "$success" "$log")" -eq 1 ] || fail "the success panel did not open once" "$log"
panelAt=$(grep -nxF "$success" "$log" | cut -d: -f1)
lastTouchAt=$(grep -nF "I/libtolvane: tolvane: frame $last touch " "$log" | tail -n 1 | cut -d: -f1)
if [ -z "$lastTouchAt" ] || [ "$panelAt" -le "$lastTouchAt" ]; then
  fail "the success panel did not open in frame $last" "$log"
fi

touchLines "$replay" >"$out/replay.lines"
touchLines "$out/first.txt" >"$out/first.lines"
cmp -s "$out/replay.lines" "$out/first.lines" ||
  fail "touches went in at other frames than recorded: $(diff "$out/replay.lines" "$out/first.lines" | head -n 4)"
grep -qx '<StageProcess>2</StageProcess>' "$out/first/pack0/config.xml" ||
  fail "the saved progress does not unlock stage 2: $(grep StageProcess "$out/first/pack0/config.xml")"

play second
diff -r "$out/first" "$out/second" >"$out/files.diff" 2>&1 || fail "the second run left other files" "$out/files.diff"
sed "s#$out/first#DATA#g" "$out/first.log" >"$out/first.seen"
sed "s#$out/second#DATA#g" "$out/second.log" >"$out/second.seen"
cmp -s "$out/first.seen" "$out/second.seen" ||
  fail "the second run logged other lines: $(diff "$out/first.seen" "$out/second.seen" | head -n 4)"

# Play on the main menu, then stage 2's button on the stage selection.
printf '40 down 480 329\n42 up 480 329\n79 down 329 258\n81 up 329 258\n' >"$out/stage2.txt"
# startsStage2 NAME: true when the taps start stage 2 on the data folder $out/NAME.
startsStage2() {
  "$program" --headless --frames 100 --data "$out/$1" --touches "$out/stage2.txt" >"$out/$1-stage2.log" 2>&1 \
    </dev/null || fail "the start on $out/$1 failed" "$out/$1-stage2.log"
  grep -qxF 'D/tolvane-engine: Load Stage 2' "$out/$1-stage2.log" || fail "stage 2's button was not pressed" \
    "$out/$1-stage2.log"
  sed -n '/Load Stage 2$/,$p' "$out/$1-stage2.log" | grep -qxF 'I/libtolvane: *****G on_game_start'
}
startsStage2 first || fail "stage 2 did not start after the replay" "$out/first-stage2.log"
startsStage2 fresh && fail "stage 2 started in a fresh data folder" "$out/fresh-stage2.log"
exit 0
