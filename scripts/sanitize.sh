#!/usr/bin/env bash
# Builds the game, its tools, its tests and its fuzz targets with clang's
# AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer into
# build-sanitize/, then runs every test and every harness mode for a few
# dozen frames under them. Any report fails the run.
# With --build-only it stops after the build (scripts/fuzz.sh uses that);
# --run runs what is built.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--run" ]; then
  VESK_SETUP_PACKAGES_ONLY=1 scripts/setup.sh
  CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DVESK_WERROR=ON -DVESK_FUZZ=ON \
    >/dev/null
  ninja -C build-sanitize
  [ "${1:-}" = "--build-only" ] && exit 0
  # The runs need a display: without one they go under Xvfb.
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --run
  fi
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Every duel records a replay: the runs' go to a scratch folder, not the home.
replays=$(mktemp -d)
trap 'rm -rf "$replays"' EXIT
export XDG_DATA_HOME=$replays
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitize/leaks.supp:print_suppressions=0
symbolizer=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer

# Mesa's software driver, with two settings for running under ASan:
# - softpipe without the LLVM vertex path: the LLVM that llvmpipe compiles
#   with frees memory from operator new with free(), which ASan reports;
# - the driver loaded from the start: Mesa unloads it when the context goes,
#   before the leak check at exit, and what it still held then looks leaked
#   from unknown code. Held loaded, that memory stays reachable.
export GALLIUM_DRIVER=softpipe DRAW_USE_LLVM=0
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
keep_driver=()
[ -f "$driver" ] && keep_driver=(env "LD_PRELOAD=$driver")

"${keep_driver[@]}" ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
failed=0
modes=$(build-sanitize/bin/vesk-harness --help | sed -n '/^Modes:/,$p' | awk 'NR > 1 {print $1}')
for mode in "" $modes; do
  log=build-sanitize/harness-${mode:-game}.log
  if "${keep_driver[@]}" build-sanitize/bin/vesk-harness ${mode:+--mode "$mode"} --frames 40 \
    >"$log" 2>&1; then
    echo "harness ${mode:-(the game)}: 40 frames clean"
  else
    echo "harness ${mode:-(the game)}: FAILED"
    cat "$log"
    failed=1
  fi
done
exit $failed
