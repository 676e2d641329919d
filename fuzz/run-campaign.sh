#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build folder of their own and runs them one after
# the other, each for the given number of seconds, starting from the seeds in fuzz/seeds/<name>/.
#
#   fuzz/run-campaign.sh SECONDS [TARGET...]
#
# TARGET is a target's name with or without "_fuzz" (rtf_reader, folder_file, registry_file,
# table_file, smtp_reply, pop3_reply, mail_message); without names every target runs. Run it
# under `nice -n 19` on a shared machine.
#
# Environment:
#   QB_FUZZ_BUILD        build folder (default <repo>/build-fuzz)
#   QB_FUZZ_WORK         scratch folder (default <build>/campaign): per target a corpus/ that
#                        starts from the seeds on every run, artifacts/ that keeps every crash
#                        file found, and the log of the last run
#   QB_FUZZ_KEEP_CORPUS  1 to go on from the corpus of the last run instead of the seeds alone
#   QB_FUZZ_JOBS         build jobs (default 2)
#   QB_FUZZ_ARGS         more libFuzzer options, e.g. "-max_len=65536"
#
# Prints, per target, executions, executions per second, corpus size and crashes found; exits
# with 1 when any target found a crash, a leak or a time-out.
set -euo pipefail

usage() {
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
seconds="$1"
shift
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QB_FUZZ_BUILD:-$root/build-fuzz}"
work="${QB_FUZZ_WORK:-$build/campaign}"
jobs="${QB_FUZZ_JOBS:-2}"
read -r -a extra <<<"${QB_FUZZ_ARGS:-}"

known=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  known+=("$(basename "$source" .cpp)")
done

targets=()
if [ $# -eq 0 ]; then
  targets=("${known[@]}")
else
  for name in "$@"; do
    name="${name%_fuzz}_fuzz"
    if [[ " ${known[*]} " != *" $name "* ]]; then
      echo "unknown target '$name'; known: ${known[*]}" >&2
      exit 2
    fi
    targets+=("$name")
  done
fi

if [ ! -f "$build/CMakeCache.txt" ] || ! grep -q '^QB_BUILD_FUZZERS:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQB_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# Sanitizer reports end the run, so that each one leaves a crash file behind.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

stat_of() { # stat_of LOG NAME: a figure from libFuzzer's final statistics
  sed -n "s/^stat::$2: *//p" "$1" | tail -n 1
}

summary=()
found_any=0
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  seeds="$root/fuzz/seeds/$name"
  dir="$work/$name"
  corpus="$dir/corpus"
  artifacts="$dir/artifacts"
  log="$dir/last-run.log"
  if [ "${QB_FUZZ_KEEP_CORPUS:-0}" != 1 ]; then
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$seeds" ]; then
    cp -f "$seeds"/* "$corpus"/ 2>/dev/null || true
  fi
  # Temporary files of the target stay inside the scratch folder, even after a crash.
  rm -rf "$dir/tmp"
  mkdir -p "$dir/tmp"
  marker="$dir/.started"
  touch "$marker"

  echo "== $target: ${seconds}s from $(find "$corpus" -type f | wc -l) inputs; log $log"
  status=0
  (cd "$dir" && TMPDIR="$dir/tmp" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" "$corpus") >"$log" 2>&1 || status=$?
  rm -rf "$dir/tmp"

  crashes=$(find "$artifacts" -type f -newer "$marker" | wc -l)
  rm -f "$marker"
  executions=$(stat_of "$log" number_of_executed_units)
  per_second=$(stat_of "$log" average_exec_per_sec)
  files=$(find "$corpus" -type f | wc -l)
  bytes=$(du -sb "$corpus" | cut -f1)
  if [ "$crashes" -gt 0 ] || [ "$status" -ne 0 ]; then
    found_any=1
    grep -m 3 -E "^==[0-9]+==ERROR|^SUMMARY|runtime error|deadly signal|^$target: " "$log" || true
  fi
  summary+=("$(printf '%-20s %12s %10s %8s %10s %8s  %s' "$target" "${executions:-?}" "${per_second:-?}" \
    "$files" "$bytes" "$crashes" "$( [ "$crashes" -gt 0 ] && echo "$artifacts" || echo "exit $status")")")
done

echo
printf '%-20s %12s %10s %8s %10s %8s  %s\n' target executions "exec/s" "corpus" "bytes" crashes ""
printf '%s\n' "${summary[@]}"
exit "$found_any"
