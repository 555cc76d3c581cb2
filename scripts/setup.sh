#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds everything (the game, its tools, data, tests and
# benchmarks) into build/, the tests' build, with warnings as errors as
# scripts/test.sh has it, so running one after the other rebuilds nothing.
# VESK_SETUP_PACKAGES_ONLY=1 stops after the packages (the scripts that build
# elsewhere use that).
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
[ "${VESK_SETUP_PACKAGES_ONLY:-}" = 1 ] && exit 0

werror=${VESK_WERROR:-ON}
cmake -S . -B build -G Ninja -DVESK_WERROR="$werror" >/dev/null
ninja -C build
