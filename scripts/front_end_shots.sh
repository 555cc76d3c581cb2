#!/usr/bin/env bash
# Saves the front end's pictures from one scripted run of the game into a
# folder: the intro at its logo, title and both credits pictures, the main
# menu over the intro, the options menu before and after brightening the
# screen and inverting the mouse, each help page, the duel after New Game,
# and the main menu and the help over the duel. The run ends with QUIT.
#   scripts/front_end_shots.sh FOLDER [HARNESS OPTION...]
# Options after the folder go to the harness: --window 1280x720 --resolution
# native takes the same pictures on a wide screen.
# Uses build/bin/vesk-harness; runs under Xvfb when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/front_end_shots.sh FOLDER}
mkdir -p "$out"
out=$(cd "$out" && pwd)
harness=${VESK_HARNESS:-$PWD/build/bin/vesk-harness}
# The duels' replays go to a scratch folder, not the home.
replays=$(mktemp -d)
trap 'rm -rf "$replays"' EXIT
export XDG_DATA_HOME=$replays
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

args=(--frames 6000 "${@:2}")
frame=0
# Presses each key in turn, four frames apart, each let go two frames later.
press() {
  for key in "$@"; do
    args+=(--event "$frame keydown $key" --event "$((frame + 2)) keyup $key")
    frame=$((frame + 4))
  done
}
# Saves the picture a few frames on.
shot() {
  frame=$((frame + 6))
  args+=(--shot "$frame:$out/$1.png")
  frame=$((frame + 2))
}
escape=1 enter=28 space=57 f1=59 up=200 left=203 right=205 down=208

# The intro's pictures at their brightest.
args+=(--shot "750:$out/intro-logo.png" --shot "1750:$out/intro-title.png")
args+=(--shot "2950:$out/intro-credits-1.png" --shot "3800:$out/intro-credits-2.png")
frame=3850
# Space ends the intro: the main menu over its last picture.
press $space
shot main-menu
# Options: brighter by two steps (past Controls) and the mouse's X
# inverted, then back.
press $down $down $enter
shot options
press $down $down $down $right $right $down $right
shot options-changed
press $left $up $left $left $escape
# Help from the main menu: its three pages; Escape goes back to the menu.
press $down $down $enter
shot help-1
press $down
shot help-2
press $down
shot help-3
press $escape
shot main-menu-again
# Single Player, New Game, and a while of the duel.
press $up $up $up $up $enter $enter
frame=$((frame + 200))
shot duel
# Escape: the main menu over the frozen duel; F1 after it: the help.
press $escape
shot duel-menu
press $escape $f1
shot duel-help
# QUIT: Escape to the menu, Up from Single Player wraps to it.
press $escape $escape $up $enter

run() {
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
  else
    "$@"
  fi
}
run "$harness" "${args[@]}"
ls "$out"/*.png
