#!/usr/bin/env bash
# Builds the game (in build-play/, as scripts/play.sh does) and installs it
# under a prefix: the programs in PREFIX/bin, the data in PREFIX/share/vesk,
# the desktop entry, icons, AppStream metadata and manual pages beside them.
#
#   scripts/install.sh [PREFIX]   /usr/local as root, ~/.local otherwise
#
# The files installed are listed in build-play/install_manifest.txt;
# `xargs rm < build-play/install_manifest.txt` takes them away again.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -eq 0 ]; then default=/usr/local; else default=$HOME/.local; fi
prefix=${1:-$default}
case $prefix in
/*) ;;
*) prefix=$PWD/$prefix ;;
esac

VESK_SETUP_PACKAGES_ONLY=1 scripts/setup.sh
echo "Building the game in build-play/..."
cmake -S . -B build-play -G Ninja -DVESK_TESTS=OFF >/dev/null
ninja -C build-play
echo "Installing under $prefix..."
cmake --install build-play --prefix "$prefix" >/dev/null

# The menus and icon themes read caches where they have them.
if command -v update-desktop-database >/dev/null; then
  update-desktop-database -q "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [ -f "$prefix/share/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
fi
echo "Installed $prefix/bin/vesk, its data in $prefix/share/vesk and its desktop entry"
echo "$prefix/share/applications/vesk.desktop (the desktop's Games menu lists it when"
echo "$prefix/share is one of its data folders, as /usr/local/share and ~/.local/share are)."
case ":$PATH:" in
*":$prefix/bin:"*) ;;
*) echo "Note: $prefix/bin is not on your PATH; start it as $prefix/bin/vesk" ;;
esac
