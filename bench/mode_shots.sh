#!/usr/bin/env bash
# Saves a fixed set of pictures of every harness mode into a folder, so that a
# change to how frames are drawn can be checked picture by picture:
#   bench/mode_shots.sh before/                     (on the old tree)
#   bench/mode_shots.sh after/                      (on the new one)
#   bench/mode_shots.sh --compare before/ after/    lists the pictures that differ
# The PNG writer is deterministic, so equal files are equal pictures. Uses
# build/bin/vesk-harness; runs under Xvfb when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --compare ]; then
  before=${2:?usage: bench/mode_shots.sh --compare BEFORE AFTER}
  after=${3:?usage: bench/mode_shots.sh --compare BEFORE AFTER}
  differ=0
  for picture in "$before"/*.png; do
    name=$(basename "$picture")
    if ! cmp -s "$picture" "$after/$name"; then
      echo "differs: $name"
      differ=$((differ + 1))
    fi
  done
  echo "$(ls "$before"/*.png | wc -l) pictures, $differ differ"
  [ "$differ" -eq 0 ]
  exit
fi
out=${1:?usage: bench/mode_shots.sh FOLDER | --compare BEFORE AFTER}
mkdir -p "$out"
out=$(cd "$out" && pwd)
harness=${VESK_HARNESS:-$PWD/build/bin/vesk-harness}
# The duels' replays go to a scratch folder, not the home.
replays=$(mktemp -d)
trap 'rm -rf "$replays"' EXIT
export XDG_DATA_HOME=$replays
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# mode, then the frames to save; "game" is the game's own mode.
shots=(
  "game 0 1 5"
  "sphere 0 1 5"
  "console 0 1 5"
  "world-intro 0 1 2 30"
  "world-default 0 1 2 30"
  "world-top 0 1 2 30"
  "world-faces 0 1 2 30"
  "wizard 0 44 115 116 160 231"
  "trees 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"
  "island-trees 0 1 2 5 8"
  "particles 0 30 60 120 240"
  "duel-burning 0 25 75 200"
  "duel-busiest 0 100 360 500"
)

run() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    "$@"
  fi
}

for entry in "${shots[@]}"; do
  read -r mode frames <<<"$entry"
  args=()
  [ "$mode" = game ] || args+=(--mode "$mode")
  last=0
  for f in $frames; do
    args+=(--shot "$f:$out/$mode-$f.png")
    last=$f
  done
  run "$harness" "${args[@]}" --frames $((last + 1)) >/dev/null
done
# The brightness fade over the island, both ways.
for fade in -0.5 0.5; do
  run "$harness" --mode world-default --fade "$fade" --frames 2 \
    --shot "1:$out/fade$fade-1.png" >/dev/null
done
echo "saved $(ls "$out" | wc -l) pictures in $out"
