#!/usr/bin/env bash
# Sets up and builds what the game needs, then starts it. Needs a display.
# Extra arguments go to the game (for example --windowed).
# The game is built in build-play/, apart from the tests' build/: switching
# between playing and testing rebuilds neither.
set -euo pipefail
cd "$(dirname "$0")/.."
VESK_SETUP_PACKAGES_ONLY=1 scripts/setup.sh
if [ -f build-play/build.ninja ]; then
  echo "Bringing the game in build-play/ up to date..."
else
  echo "Building the game and its data in build-play/ for the first time" \
    "(a few minutes on two cores)..."
fi
cmake -S . -B build-play -G Ninja -DVESK_TESTS=OFF >/dev/null
# Only the game and its data: no tests, benchmarks or harness.
ninja -C build-play vesk
echo "Starting build-play/bin/vesk $*"
exec build-play/bin/vesk "$@"
