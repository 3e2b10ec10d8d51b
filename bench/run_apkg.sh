#!/usr/bin/env bash
# Anki deck packages: export to and import from .apkg of the 32767-card file,
# each side by side with cardtool copy of the same card file (target: neither
# takes more than 3 times as long as the copy, medians).
#
#   bash bench/run_apkg.sh             # builds into build-bench/ (Release)
#   BUILD_DIR=build RUNS=10 bash bench/run_apkg.sh
set -euo pipefail

. "$(dirname "$0")/cards_file.sh"
"$tool" export "$file" "$data/cards_32767.apkg" --force
echo "file: $file ($(stat -c %s "$file") bytes), package: $(stat -c %s "$data/cards_32767.apkg") bytes"

copy_cmd="$tool copy $file $data/copy_out.vkd --force --date 14.12.2026"
export_cmd="$tool export $file $data/export_out.apkg --force"
import_cmd="$tool import $data/cards_32767.apkg $data/apkg_import_out.vkd --force"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --export-json "$data/results_apkg.json" \
    -n "cardtool copy" "$copy_cmd" -n "cardtool export .apkg" "$export_cmd" -n "cardtool import .apkg" "$import_cmd"
  python3 - "$data/results_apkg.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
copy = r["cardtool copy"]["median"]
for name in ("cardtool export .apkg", "cardtool import .apkg"):
    ratio = r[name]["median"] / copy
    print(f"{name}: median {r[name]['median']*1000:.1f} ms, {ratio:.2f} x copy "
          f"({copy*1000:.1f} ms)   {'ok' if ratio <= 3 else 'TOO SLOW'}")
PY
else
  echo "hyperfine not found (apt-get install hyperfine)"
  for c in "$copy_cmd" "$export_cmd" "$import_cmd"; do /usr/bin/time -f "%e s  $c" $c; done
fi
"$tool" import "$data/cards_32767.apkg" "$data/apkg_import_out.vkd" --force 2>/dev/null
cmp -s "$data/apkg_import_out.vkd" "$file" && echo "import gives back the generated file byte for byte" \
  || echo "import differs from the generated file"
