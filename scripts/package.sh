#!/usr/bin/env bash
# Builds the Debian package in build-play/ (the game, its harness and data:
# no tests or benchmarks) and checks it with the desktop's, AppStream's and
# Debian's checkers, as the tests do:
#
#   scripts/package.sh            makes build-play/package/vesk_VERSION_ARCH.deb
#
# Install it with `sudo apt-get install ./build-play/package/vesk_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
VESK_SETUP_PACKAGES_ONLY=1 scripts/setup.sh
echo "Building the game in build-play/..."
cmake -S . -B build-play -G Ninja -DVESK_TESTS=OFF >/dev/null
ninja -C build-play
rm -f build-play/package/*.deb
cpack --config build-play/CPackConfig.cmake -B build-play/package | grep -v '^CPack: - ' || true
deb=$(ls build-play/package/*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
echo "Checking $deb..."
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.xml
status=0
report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || { echo "lintian found errors or warnings in $deb" >&2; exit 1; }
echo "Made $deb"
