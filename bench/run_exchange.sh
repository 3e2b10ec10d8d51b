#!/usr/bin/env bash
# Exchange with Anki: export and import of the 32767-card file as a table
# (default) or a deck package, each side by side with cardtool copy of the
# same card file. Target, medians: a table at most 1.5 times the copy, a
# package at most 3 times.
#
#   bash bench/run_exchange.sh [tsv|apkg]   # builds into build-bench/ (Release)
#   BUILD_DIR=build-cards RUNS=20 bash bench/run_exchange.sh apkg
set -euo pipefail

format=${1:-tsv}
case "$format" in
  tsv) target=1.5; warmup=3 ;;
  apkg) target=3; warmup=2 ;;
  *) echo "usage: $0 [tsv|apkg]" >&2; exit 2 ;;
esac

. "$(dirname "$0")/cards_file.sh"
"$tool" export "$file" "$data/cards_32767.$format" --force
echo "file: $file ($(stat -c %s "$file") bytes), $format: $(stat -c %s "$data/cards_32767.$format") bytes"

copy_cmd="$tool copy $file $data/copy_out.vkd --force --date 14.12.2026"
export_cmd="$tool export $file $data/export_out.$format --force"
import_cmd="$tool import $data/cards_32767.$format $data/import_out.vkd --force --date 14.12.2026"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup "$warmup" --runs "$runs" --export-json "$data/results_$format.json" \
    -n "cardtool copy" "$copy_cmd" -n "cardtool export .$format" "$export_cmd" \
    -n "cardtool import .$format" "$import_cmd"
  python3 - "$data/results_$format.json" "$format" "$target" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
fmt, target = sys.argv[2], float(sys.argv[3])
copy = r["cardtool copy"]["median"]
for name in (f"cardtool export .{fmt}", f"cardtool import .{fmt}"):
    ratio = r[name]["median"] / copy
    print(f"{name}: median {r[name]['median']*1000:.1f} ms, {ratio:.2f} x copy "
          f"({copy*1000:.1f} ms)   {'ok' if ratio <= target else 'TOO SLOW'}")
PY
else
  echo "hyperfine not found (apt-get install hyperfine)"
  for c in "$copy_cmd" "$export_cmd" "$import_cmd"; do /usr/bin/time -f "%e s  $c" $c; done
fi
# The last import wrote the file back: it must be the generated one, byte for byte.
"$tool" import "$data/cards_32767.$format" "$data/import_out.vkd" --force 2>/dev/null
cmp -s "$data/import_out.vkd" "$file" && echo "import gives back the generated file byte for byte" \
  || echo "import differs from the generated file"
