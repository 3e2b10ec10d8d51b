#!/usr/bin/env bash
# Start-up benchmark: starts a bare Qt window (one label, 600 x 400), merkzug,
# zweiblick and wortwerk in turn on a private Xvfb and reports, per program, the
# time from the start of the process until its first window is painted and the
# median ratio to the bare window of the same round (target: 1.3 at most).
# Before each program comes its plain copy (plainwindow.cpp): the same first
# window of plain Qt controls, the floor Qt sets for that window.
#
#   bash bench/startup/run_startup.sh                  # Release build in build-release/
#   BUILD_DIR=/path/to/build ROUNDS=15 bash bench/startup/run_startup.sh
#   bash bench/startup/run_startup.sh --verbose --rounds 1   # every X event of each start
#
# Arguments are handed to startupwatch (see its first lines). The rounds are
# written to bench/data/results_startup.csv.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=${BUILD_DIR:-$root/build-release}
case $build in /*) ;; *) build=$root/$build ;; esac
rounds=${ROUNDS:-11}
data=$root/bench/data

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVOKABEL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target barewindow startupwatch merkzug zweiblick wortwerk \
  plainmerkzug plainzweiblick plaineditor >/dev/null
mkdir -p "$data"

# A private X server on the first free display from :90 on.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$n" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start on :$n" >&2; exit 1; }

runtime=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# A desktop has a session bus; without one every Qt program would start its
# own dbus-launch at start. The learners' open dialog lists the folder they are
# started in: the samples.
bus=()
command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY=":$n" XDG_RUNTIME_DIR="$runtime" \
  "${bus[@]}" "$build/bench/startup/startupwatch" --rounds "$rounds" --dir "$root/samples" \
  --csv "$data/results_startup.csv" "$@" \
  bare="$build/bench/startup/barewindow" \
  plainmerkzug="$build/bench/startup/plainmerkzug" \
  merkzug="$build/learn/merkzug" \
  plainzweiblick="$build/bench/startup/plainzweiblick" \
  zweiblick="$build/compare/zweiblick" \
  plaineditor="$build/bench/startup/plaineditor" \
  wortwerk="$build/editor/wortwerk"
