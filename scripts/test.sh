#!/usr/bin/env bash
# Sets up and builds everything with warnings as errors, then runs every test.
# Needs no display: without one the tests run under Xvfb and Mesa's software
# renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
VESK_WERROR=ON scripts/setup.sh
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)
run=(ctest --test-dir build --output-on-failure -j "$jobs")
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
  "${run[@]}"
fi
