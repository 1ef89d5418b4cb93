#!/usr/bin/env bash
# Runs PROGRAM once per case in CASES and checks its exit status and the first line it prints.
#   check_args.sh PROGRAM CASES
# A case is one line: STATUS | STREAM | FIRST LINE | ARGUMENTS, where STREAM (out or err) is where
# the message goes (the other stream stays empty) and the shell splits ARGUMENTS. $WORK, a fresh
# folder, may stand in the first line and the arguments. "nonroot" before a case skips it for root,
# who reads every file. A line "$ COMMAND" runs COMMAND first (to lay out files); blank lines and
# lines starting with # are skipped.
set -u

program=$1
cases=$2
WORK=$(mktemp -d)
export WORK
trap 'chmod -R u+rwX "$WORK"; rm -rf "$WORK"' EXIT

failed=0
ran=0
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "" | "#"*) continue ;;
    "\$ "*)
      sh -c "${line#\$ }" || { echo "setup failed: ${line#\$ }"; exit 1; }
      continue
      ;;
    nonroot\ *)
      line=${line#nonroot }
      [ "$(id -u)" -eq 0 ] && continue
      ;;
  esac
  IFS='|' read -r status stream first args <<<"$line"
  status=$(echo "$status" | xargs)
  stream=$(echo "$stream" | xargs)
  first=$(echo "$first" | sed 's/^ *//; s/ *$//')
  first=${first//\$WORK/$WORK}
  eval "set -- $args"
  "$program" "$@" >"$WORK/.out" 2>"$WORK/.err" </dev/null
  got=$?
  if [ "$stream" = out ]; then shown=$WORK/.out other=$WORK/.err; else shown=$WORK/.err other=$WORK/.out; fi
  gotFirst=$(head -n 1 "$shown")
  ran=$((ran + 1))
  if [ "$got" != "$status" ] || [ "$gotFirst" != "$first" ] || [ -s "$other" ]; then
    echo "FAIL: $(basename "$program") $args"
    echo "  want exit $status, first line on std$stream: $first"
    echo "  got  exit $got, first line: $gotFirst"
    [ -s "$other" ] && echo "  and on the other stream: $(head -n 1 "$other")"
    failed=$((failed + 1))
  fi
done <"$cases"

echo "$ran cases, $failed failed"
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
