#!/usr/bin/env bash
# Tables for Anki: export and import of the 32767-card file, each side by side
# with cardtool copy of the same card file (target: neither takes more than
# 1.5 times as long as the copy).
#
#   bash bench/run_exchange.sh         # builds into build-bench/ (Release)
#   BUILD_DIR=build-cards RUNS=20 bash bench/run_exchange.sh
set -euo pipefail

. "$(dirname "$0")/cards_file.sh"
"$tool" export "$file" "$data/cards_32767.tsv" --force
echo "file: $file ($(stat -c %s "$file") bytes), table: $(stat -c %s "$data/cards_32767.tsv") bytes"

copy_cmd="$tool copy $file $data/copy_out.vkd --force --date 14.12.2026"
export_cmd="$tool export $file $data/export_out.tsv --force"
import_cmd="$tool import $data/cards_32767.tsv $data/import_out.vkd --force --date 14.12.2026"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs "$runs" --export-json "$data/results_exchange.json" \
    -n "cardtool copy" "$copy_cmd" -n "cardtool export" "$export_cmd" -n "cardtool import" "$import_cmd"
  python3 - "$data/results_exchange.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
copy = r["cardtool copy"]["median"]
for name in ("cardtool export", "cardtool import"):
    ratio = r[name]["median"] / copy
    print(f"{name}: median {r[name]['median']*1000:.1f} ms, {ratio:.2f} x copy "
          f"({copy*1000:.1f} ms)   {'ok' if ratio <= 1.5 else 'TOO SLOW'}")
PY
else
  echo "hyperfine not found (apt-get install hyperfine)"
  for c in "$copy_cmd" "$export_cmd" "$import_cmd"; do /usr/bin/time -f "%e s  $c" $c; done
fi
cmp -s "$data/import_out.vkd" "$file" && echo "import gives back the generated file byte for byte" \
  || echo "import differs from the generated file"
