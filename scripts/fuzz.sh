#!/usr/bin/env bash
# Runs the fuzz targets all at once, each for SECONDS, starting from the
# seeds (small files the build writes and the generated game data) and from
# what earlier runs found (build-sanitize/fuzz/run/TARGET/corpus).
#
#   scripts/fuzz.sh SECONDS [TARGET...]      every target when none is named
#
# An input that breaks a target is kept as build-sanitize/fuzz/run/TARGET/
# crash-* (or leak-, oom-, timeout-); the run then fails. Reproduce one with
# build-sanitize/fuzz/bin/fuzz_TARGET FILE. The table at the end gives each
# target's executions.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift

scripts/sanitize.sh --build-only >/dev/null
fuzz=$PWD/build-sanitize/fuzz
data=$PWD/build-sanitize/bin/data
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
symbolizer=$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer

scratch_root=/dev/shm
[ -d "$scratch_root" ] && [ -w "$scratch_root" ] || scratch_root=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_root/vesk-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

wanted=("$@")
names=()
pids=()
while read -r name max_len seeds; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  run=$fuzz/run/$name
  rm -rf "$run/seeds" "$run/log"
  mkdir -p "$run/corpus" "$run/seeds"
  # Each input is written to a file: a memory-backed folder makes that cheap.
  tmp=$(mktemp -d "$scratch/$name.XXXXXX")
  for pattern in $seeds; do
    case $pattern in
    seeds/*) pattern=$fuzz/$pattern ;;
    data/*) pattern=$data/${pattern#data/} ;;
    esac
    for file in $pattern; do
      # Longer seeds would only be cut short; the corpus keeps to max_len.
      [ -f "$file" ] && [ "$(stat -c %s "$file")" -le "$max_len" ] && cp "$file" "$run/seeds/"
    done
  done
  (cd "$run" && TMPDIR=$tmp exec "$fuzz/bin/fuzz_$name" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$run/" corpus seeds) >"$run/log" 2>&1 &
  names+=("$name")
  pids+=($!)
done <"$fuzz/targets.txt"
[ ${#names[@]} -gt 0 ] || { echo "no such fuzz target: ${wanted[*]}"; exit 2; }

failed=0
printf '%-16s %14s %10s %8s  %s\n' target executions "exec/s" corpus result
for i in "${!names[@]}"; do
  name=${names[$i]}
  run=$fuzz/run/$name
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$run/log" | tail -1)
  found=$(find "$run" -maxdepth 1 -newer "$run/seeds" \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'oom-*' -o -name 'timeout-*' \) | head -1)
  result="clean"
  if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    result="FOUND ${found:-a failure} (see $run/log)"
    failed=1
  fi
  printf '%-16s %14s %10s %8s  %s\n' "$name" "${runs:-?}" "${rate:-?}" \
    "$(find "$run/corpus" -type f | wc -l)" "$result"
done
exit $failed
