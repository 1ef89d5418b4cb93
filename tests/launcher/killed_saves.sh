#!/usr/bin/env bash
# SIGKILL at random frames of a replay that keeps the game saving: afterwards the settings store and
# the progress file are each whole, the old or a new one, never cut short or empty, and the next
# start loads them: it reaches the main menu, and the stage that was unlocked still starts.
#   killed_saves.sh PROGRAM REPLAY FOLDER
# The replay is saving_replay.txt; each seed kills the game once, as soon as the log shows one of
# the replay's touch frames (picked by the seed). SEEDS="1 2 ..." picks other seeds.
set -u

program=$1
replay=$2
out=$3/killed-saves
rm -rf "$out"
mkdir -p "$out"

settings=pack0/config.xml
progress=pack0/pro_1.dat
# Frames well past the replay's last touch, so that a kill never races the end of the run.
frames=3000
seeds="${SEEDS:-1 2 3 4 5 6 7 8 9 10 11 12}"

fail() {
  echo "killed saves: $1"
  if [ -n "${2:-}" ]; then
    echo "--- the end of $2:"
    tail -n 30 "$2"
  fi
  exit 1
}

run() {
  local data=$1 log=$2
  shift 2
  "$program" --headless --data "$data" "$@" >"$log" 2>&1 </dev/null
}

# One element of the settings store.
value() {
  sed -n "s|^<$2>\(.*\)</$2>\$|\1|p" "$1"
}

# The settings store with the two switches the replay flips left out: every version the replay
# saves reads the same.
unswitched() {
  sed 's#^<\(MusicMute\|SoundMute\)>[01]</\1>$#<\1>?</\1>#' "$1"
}

# The keys of a progress file, in order; every line must be KEY:VALUE and end with a newline.
keys() {
  [ -s "$1" ] && [ -z "$(tail -c 1 "$1")" ] && ! grep -qv ':' "$1" && cut -d: -f1 "$1"
}

# The settings store the old one or a version the replay saves (the old one, switches flipped),
# and the progress file whole.
check_whole() {
  local data=$1 what=$2
  [ -s "$data/$settings" ] || fail "$what: the settings store is missing or empty"
  [ "$(unswitched "$data/$settings")" = "$(unswitched "$out/base/$settings")" ] ||
    fail "$what: the settings store is neither the old one nor a new one" "$data/$settings"
  local got
  got=$(keys "$data/$progress") || fail "$what: the progress file is not whole" "$data/$progress"
  [ "$got" = "$(keys "$out/base/$progress")" ] || fail "$what: the progress file is not whole" "$data/$progress"
}

# The next start: the main menu, the start button, then stage 3 on the stage selection.
printf '61 down 480 329\n63 up 480 329\n103 down 480 258\n105 up 480 258\n' >"$out/next-start.txt"
check_next_start() {
  local data=$1 what=$2 log=$3
  local music
  music=$(value "$data/$settings" MusicMute)
  run "$data" "$log" --frames 160 --touches "$out/next-start.txt" || fail "$what: the next start failed" "$log"
  grep -q 'I/libtolvane: MainLayer create' "$log" || fail "$what: the next start shows no main menu" "$log"
  grep -q 'setting file broken' "$log" && fail "$what: the next start found a broken settings store" "$log"
  grep -q "Open LoadData File Error: $progress" "$log" && fail "$what: the next start did not read the progress" "$log"
  # The button's line comes before the unlock test; a stage that starts goes on to the game start.
  sed -n '/D\/tolvane-engine: Load Stage 3$/,$p' "$log" | grep -q 'I/libtolvane: \*\*\*\*\*G on_game_start$' ||
    fail "$what: stage 3 did not start on the next start" "$log"
  [ "$(value "$data/$settings" MusicMute)" = "$music" ] || fail "$what: the next start lost the music switch"
  [ "$(value "$data/$settings" StageProcess)" = 3 ] || fail "$what: the next start lost StageProcess"
}

# The old files: a first start writes the settings store, which is then set to unlock stage 3, and
# a whole replay writes the progress and flips the switches (the music ends muted).
base=$out/base
run "$base" "$out/first.log" --frames 10 || fail "the first start failed" "$out/first.log"
grep -q '^<StageProcess>1</StageProcess>$' "$base/$settings" || fail "a first start saved no StageProcess 1"
sed -i 's|^<StageProcess>1</StageProcess>$|<StageProcess>3</StageProcess>|' "$base/$settings"
run "$base" "$out/base.log" --frames "$frames" --touches "$replay" || fail "the replay failed" "$out/base.log"
[ "$(grep -c 'D/tolvane-engine: Load Stage [123]$' "$out/base.log")" = 3 ] ||
  fail "the replay did not start stages 3, 2 and 1" "$out/base.log"
[ "$(value "$base/$settings" MusicMute)" = 1 ] || fail "the replay did not flip the music" "$base/$settings"
check_whole "$base" "the unkilled replay"

mapfile -t touchFrames < <(awk '!/^#/ && NF { print $1 }' "$replay" | sort -nu)
[ "${#touchFrames[@]}" -gt 0 ] || fail "no touches in $replay"
for seed in $seeds; do
  RANDOM=$seed
  frame=${touchFrames[RANDOM % ${#touchFrames[@]}]}
  what="seed $seed (killed after the touch of frame $frame)"
  work=$out/seed$seed
  mkdir -p "$work"
  cp -a "$base" "$work/data"
  "$program" --headless --frames "$frames" --data "$work/data" --touches "$replay" >"$work/run.log" 2>&1 </dev/null &
  pid=$!
  while IFS= read -r line; do
    case "$line" in
      *"tolvane: frame $frame touch "*)
        kill -KILL "$pid"
        break
        ;;
    esac
  done < <(timeout 60 tail -n +1 -f --pid="$pid" "$work/run.log")
  # (Quietly: the shell would report the kill.)
  wait "$pid" 2>/dev/null
  status=$?
  [ "$status" -eq 137 ] || fail "$what: the run ended with status $status instead of the kill" "$work/run.log"
  check_whole "$work/data" "$what"
  check_next_start "$work/data" "$what" "$work/next.log"
  reached=$(sed -n 's/.*tolvane: frame \([0-9]*\) touch .*/\1/p' "$work/run.log" | tail -n 1)
  echo "$what: whole files (the log reached frame $reached), and the next start loads them"
done
exit 0
