# Sourced by the card file benchmarks: builds cardtool and the generator
# (Release, card library only) and makes the 32767-card file once.
# Sets: here, root, build, runs, data, file, tool.
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
case $build in /*) ;; *) build=$root/$build ;; esac
runs=${RUNS:-15}
data=$here/data
file=$data/cards_32767.vkd

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVOKABEL_CARDS_ONLY=ON \
    -DVOKABEL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target cardtool cardgen >/dev/null
tool=$build/tools/cardtool
mkdir -p "$data"
[ -f "$file" ] || "$build/bench/gen/cardgen" "$file"
