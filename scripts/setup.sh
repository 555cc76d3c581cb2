#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds the game, its tools and its data into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

want=$(grep -v '^#' scripts/packages.txt | grep -v '^$')
missing=()
for package in $want; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The sanitized build and the fuzzing need only the packages.
[ "${VESK_SETUP_PACKAGES_ONLY:-}" = 1 ] && exit 0

werror=${VESK_WERROR:-OFF}
cmake -S . -B build -G Ninja -DVESK_WERROR="$werror" >/dev/null
ninja -C build
