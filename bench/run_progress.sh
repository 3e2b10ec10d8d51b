#!/usr/bin/env bash
# Learning progress through Anki packages: a package of the 32767-card file
# with 300 000 review rows (bench/progress/progressgen) imported into card
# file and plan, and that set exported again with its plan, each side by
# side with cardtool copy of the same set. Target, medians: at most 3 times
# the copy. The plan lives in a folder of its own (XDG_DATA_HOME); each
# import starts without one.
#
#   bash bench/run_progress.sh               # builds into build-bench/ (Release)
#   BUILD_DIR=build-cards RUNS=10 bash bench/run_progress.sh
set -euo pipefail

. "$(dirname "$0")/cards_file.sh"
cmake --build "$build" -j2 --target progressgen >/dev/null
package=$data/progress_32767.apkg
[ -f "$package" ] || "$build/bench/progress/progressgen" "$file" "$package"
home=$data/progress_home
set_file=$data/progress_32767.vkd
rm -rf "$home"
XDG_DATA_HOME=$home "$tool" import "$package" "$set_file" --force --date 14.12.2026
echo "package: $(stat -c %s "$package") bytes, set: $(stat -c %s "$set_file") bytes," \
     "plan: $(stat -c %s "$home/merkzug/lernplan.sqlite") bytes"

copy_cmd="$tool copy $set_file $data/copy_out.vkd --force --date 14.12.2026"
import_cmd="rm -rf $home.run; XDG_DATA_HOME=$home.run $tool import $package $data/progress_in.vkd --force --date 14.12.2026"
export_cmd="XDG_DATA_HOME=$home $tool export $set_file $data/progress_out.apkg --force"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --export-json "$data/results_progress.json" \
    -n "cardtool copy" "$copy_cmd" -n "import with progress" "$import_cmd" -n "export with progress" "$export_cmd"
else
  echo "hyperfine not found (apt-get install hyperfine); one run each:"
  for c in "$copy_cmd" "$import_cmd" "$export_cmd"; do /usr/bin/time -f "%e s wall, %U s user, %S s sys" sh -c "$c"; done
fi
