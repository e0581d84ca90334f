#!/usr/bin/env bash
# Installs what is missing, then builds and tests three ways, stopping at the
# first stage that fails:
#   build/       the normal build, every test through CTest;
#   build-asan/  every test again under AddressSanitizer and UndefinedBehaviorSanitizer
#                (leaks included); the real-window smoke test is left out;
#   build-fuzz/  Clang and libFuzzer: both fuzzers for a fixed number of
#                executions from a fixed seed.
# Each stage prints its time; the last line adds up the tests of all three.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
export QT_QPA_PLATFORM=offscreen

began=$SECONDS
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
stage() {  # name, then the ctest arguments
  local name=$1 started=$SECONDS
  shift
  ctest "$@" --output-on-failure -j2 | tee "$logs/$name.log"
  echo "== $name: tests in $((SECONDS - started)) s, $((SECONDS - began)) s since the start"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSVANE_TESTS=ON -DTESSVANE_BENCHMARKS=ON >/dev/null
cmake --build build
stage normal --test-dir build

# A report ends the process at once with a non-zero status, which fails its test.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSVANE_SANITIZE=ON -DTESSVANE_TESTS=ON \
      -DTESSVANE_BENCHMARKS=OFF >/dev/null
cmake --build build-asan
stage sanitized --test-dir build-asan -E '^smoke\.'

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DTESSVANE_FUZZ=ON -DTESSVANE_TESTS=OFF -DTESSVANE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target expression_fuzz run_fuzz
stage fuzz --test-dir build-fuzz -L '^fuzz$'
grep -h 'Done [0-9]* runs' build-fuzz/Testing/Temporary/LastTest.log || true

# "N% tests passed, F tests failed out of T" and the skipped tests of each stage.
total=0 failed=0 skipped=0
for log in "$logs"/normal.log "$logs"/sanitized.log "$logs"/fuzz.log; do
  line=$(grep -E 'tests failed out of [0-9]+' "$log")
  failed=$((failed + $(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")))
  total=$((total + $(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")))
  skipped=$((skipped + $(grep -c '(Skipped)$' "$log" || true)))
done
echo "All stages in $((SECONDS - began)) s."
echo "$((total - failed - skipped)) passed, $failed failed, $skipped skipped"
if [ "${CI:-}" = true ] && [ "$skipped" -gt 0 ]; then
  echo "CI=true: every test must run, and $skipped did not." >&2
  exit 1
fi
