#!/usr/bin/env bash
# Set-up for a Debian 12 machine: installs what is missing, builds, then
#   setup.sh run [merkzug|zweiblick|wortwerk]   starts a program on the sample card sets
#   setup.sh test                               runs the whole test suite
set -euo pipefail

cd "$(dirname "$0")/.."
top=$(pwd)
what=${1:-run}
program=${2:-merkzug}

packages=(g++ cmake make pkg-config ccache qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
          libqt6sql6-sqlite libsqlite3-dev libzip-dev libzstd-dev qt6-charts-dev libqt6charts6
          libgl-dev libxcb1-dev fonts-liberation2 fonts-liberation fonts-dejavu-core fontconfig libfontconfig-dev
          desktop-file-utils appstream shared-mime-info man-db
          xvfb at-spi2-core python3-pyatspi dbus-daemon libxcb-damage0-dev
          qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher
          speech-dispatcher-espeak-ng espeak-ng orca xdotool syncthing)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-$top/build}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi

case "$what" in
  run)
    case "$program" in
      merkzug) exe="$build/learn/merkzug" ;;
      zweiblick) exe="$build/compare/zweiblick" ;;
      wortwerk) exe="$build/editor/wortwerk" ;;
      *) echo "unknown program: $program" >&2; exit 2 ;;
    esac
    # Only the program and what it needs at run time (its data folder);
    # the test command builds everything.
    cmake --build "$build" -j "$(nproc)" --target "$program"
    # The open dialogs start at the current folder: the sample card sets.
    cd "$top/samples"
    exec "$exe"
    ;;
  test)
    cmake --build "$build" -j "$(nproc)"
    cd "$build"
    exec ctest --output-on-failure -j "$(nproc)"
    ;;
  *) echo "usage: $0 run [merkzug|zweiblick|wortwerk] | test" >&2; exit 2 ;;
esac
