#!/usr/bin/env bash
# Parameter fit benchmark: two simulated learners' logs (about 17,000 reviews
# each), fitted on the first 80 % of their days by cardtool lernplan
# --optimieren and by fsrs-rs (its npm binding, installed into bench/fit/),
# judged on the remaining days; then the time of the whole cardtool process
# (farm-bench) against the binding's computeParameters call alone (timed in
# node, after a warm-up), and cardtool paired with the reference as a whole
# node process.
#
#   bash bench/run_fit.sh              # builds into build-bench/ (Release)
#   BUILD_DIR=build RUNS=15 bash bench/run_fit.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
runs=${RUNS:-11}
data=$root/bench/data/fit
mkdir -p "$data"

if [ ! -x "$build/tools/cardtool" ] || [ ! -x "$build/bench/fit/fitbench" ] || [ -z "${BUILD_DIR:-}" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVOKABEL_CARDS_ONLY=ON -DVOKABEL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target cardtool fitbench
fi
# The reference, at the version package.json pins (node_modules is not in git).
if [ ! -d "$root/bench/fit/node_modules/@open-spaced-repetition/binding" ]; then
  (cd "$root/bench/fit" && npm install --no-audit --no-fund)
fi

for learner in A B; do
  log=$data/learner_$learner.tsv
  "$build/bench/fit/fitbench" simulate "$learner" "$log"
  node "$root/bench/fit/compare.mjs" "$build/tools/cardtool" "$build/bench/fit/fitbench" "$log" 7 "$data/train_$learner.tsv"
  echo "--- the whole cardtool process, $runs runs:"
  farm-bench -n "$runs" --warmup 2 -- "$build/tools/cardtool" lernplan --optimieren "$data/train_$learner.tsv" | tail -n +1
  echo "--- paired with the reference as a whole node process (node start-up included):"
  farm-bench -n "$runs" --warmup 1 --timeout 300 --vs "node $root/bench/fit/reference.mjs $data/train_$learner.tsv" \
    -- "$build/tools/cardtool" lernplan --optimieren "$data/train_$learner.tsv"
done
