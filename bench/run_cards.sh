#!/usr/bin/env bash
# Card file benchmark: generates a set of 32767 cards with long texts (about
# 25 MB), then measures side by side
#   cardtool check   against  iconv CP1252 -> UTF-16LE
#   cardtool copy    against  iconv CP1252 -> UTF-16LE -> CP1252
# and the peak memory of cardtool check (target: under 3x the file size).
#
#   bash bench/run_cards.sh            # builds into build-bench/ (Release)
#   BUILD_DIR=build-cards RUNS=20 bash bench/run_cards.sh
set -euo pipefail

. "$(dirname "$0")/cards_file.sh"
size=$(stat -c %s "$file")
echo "file: $file ($size bytes, $("$tool" check "$file") cards)"

check_cmd="$tool check $file"
iconv_cmd="iconv -f CP1252 -t UTF-16LE $file"
copy_cmd="$tool copy $file $data/copy_out.vkd --force --date 14.12.2026"
iconv2_cmd="iconv -f CP1252 -t UTF-16LE $file | iconv -f UTF-16LE -t CP1252 > $data/iconv_out.vkd"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs "$runs" --export-json "$data/results_cards.json" \
    -n "iconv to UTF-16" "$iconv_cmd" -n "cardtool check" "$check_cmd" \
    -n "iconv to UTF-16 and back" "$iconv2_cmd" -n "cardtool copy" "$copy_cmd"
  if command -v python3 >/dev/null; then
    python3 - "$data/results_cards.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
def line(ours, theirs):
    a, b = r[ours], r[theirs]
    cpu = lambda x: (x["user"] + x["system"]) * 1000
    ok = "ok" if a["mean"] <= b["mean"] else "SLOWER"
    print(f"{ours:16s} {a['mean']*1000:7.1f} ms (median {a['median']*1000:6.1f}, cpu {cpu(a):6.1f})   "
          f"{theirs:26s} {b['mean']*1000:7.1f} ms (median {b['median']*1000:6.1f}, cpu {cpu(b):6.1f})   {ok}")
line("cardtool check", "iconv to UTF-16")
line("cardtool copy", "iconv to UTF-16 and back")
PY
  fi
else
  echo "hyperfine not found (apt-get install hyperfine); plain timing, best of $runs:"
  best() {
    local best_ns=""
    for _ in $(seq "$runs"); do
      local t0 t1
      t0=$(date +%s%N); bash -c "$1" >/dev/null; t1=$(date +%s%N)
      local d=$((t1 - t0))
      if [ -z "$best_ns" ] || [ "$d" -lt "$best_ns" ]; then best_ns=$d; fi
    done
    echo "$((best_ns / 1000000)) ms  $2"
  }
  best "$iconv_cmd" "iconv to UTF-16"
  best "$check_cmd" "cardtool check"
  best "$iconv2_cmd" "iconv to UTF-16 and back"
  best "$copy_cmd" "cardtool copy"
fi

peak_kb=$(/usr/bin/time -f %M "$tool" check "$file" 2>&1 >/dev/null | tail -1)
limit_kb=$((3 * size / 1024))
verdict=$([ "$peak_kb" -lt "$limit_kb" ] && echo ok || echo TOO HIGH)
echo "peak memory of cardtool check: $peak_kb KiB; 3x file size: $limit_kb KiB   $verdict"
copy_kb=$(/usr/bin/time -f %M $copy_cmd 2>&1 >/dev/null | tail -1)
echo "peak memory of cardtool copy:  $copy_kb KiB"
cmp -s "$data/copy_out.vkd" "$file" && echo "copy is byte for byte the original" \
  || echo "copy differs from the original (expected only when the header date differs)"
