#!/usr/bin/env bash
# Runs the frame benchmark as its numbers are quoted: Mesa's software
# renderer with two threads, on two cores (VESK_BENCH_CORES, default 0,1),
# under Xvfb when no display is set. Arguments go to vesk-frame-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
bench=build/bin/vesk-frame-bench
[ -x "$bench" ] || { echo "build first: scripts/setup.sh" >&2; exit 1; }
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The duels' replays go to a scratch folder, not the home.
replays=$(mktemp -d)
trap 'rm -rf "$replays"' EXIT
export XDG_DATA_HOME=$replays
run=(taskset -c "${VESK_BENCH_CORES:-0,1}" "$bench" "$@")
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1920x1200x24" "${run[@]}"
else
  "${run[@]}"
fi
