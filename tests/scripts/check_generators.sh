#!/usr/bin/env bash
# Every asset generator of scripts/make-assets, run into a scratch folder, writes exactly the files
# the pack holds: the committed outputs are what the scripts make, and no script is broken.
#   check_generators.sh REPO FOLDER
# Exits 77 (skipped) without python3.
set -u
repo=$1
out=$2
command -v python3 >/dev/null 2>&1 || { echo "generators: skipped: no python3"; exit 77; }
rm -rf "$out" && mkdir -p "$out" || exit 1

run_one() {
  local script=$1 repo=$2 out=$3
  local name root
  name=$(basename "$script" .py)
  root="$out/$name"
  mkdir -p "$root"
  # The dialog font holds the characters of the dialogs and the string table: its inputs.
  if [ "$name" = make-dialog-assets ]; then
    mkdir -p "$root/pack0/config"
    cp -r "$repo/assets/pack0/dialog" "$root/pack0/"
    cp "$repo/assets/pack0/config/in.xml" "$root/pack0/config/"
    touch "$root/.inputs"
  fi
  python3 "$script" "$root" >"$out/$name.log" 2>&1 || { echo "generators: $name failed:"; tail -n 20 "$out/$name.log"; return 1; }
}
export -f run_one

status=0
find "$repo/scripts/make-assets" -maxdepth 1 -name 'make*.py' -print0 | sort -z |
  xargs -0 -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$repo" "$out" || status=1

checked=0
while IFS= read -r -d '' file; do
  rel=${file#"$out"/*/}
  case "$rel" in pack0/dialog/* | pack0/config/in.xml | .inputs) continue ;; esac
  checked=$((checked + 1))
  if ! cmp -s "$file" "$repo/assets/$rel"; then
    echo "generators: ${file#"$out"/} differs from assets/$rel (or the pack has no such file)"
    status=1
  fi
done < <(find "$out" -mindepth 2 -type f -print0)
[ "$checked" -gt 0 ] || { echo "generators: nothing was written"; exit 1; }
[ "$status" -eq 0 ] && echo "generators: $checked files, each as committed"
exit "$status"
