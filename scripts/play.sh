#!/usr/bin/env bash
# Sets up and builds the game, then starts it. Needs a display.
# Extra arguments go to the game (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/vesk "$@"
