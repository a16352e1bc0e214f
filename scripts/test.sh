#!/usr/bin/env bash
# Installs what is missing, checks the style, builds, and runs every test:
# once in build/, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/.
# KELVARA_SKIP_SANITIZERS=1 skips the second run. Both runs hold every test,
# the end-to-end ones over a pseudo-terminal against kelvara-sim among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The house style first: a file out of style fails here, named with the
# command that fixes it, before minutes of building.
scripts/check-style.sh
jobs=$(nproc)
# Tests run two to a core: the end-to-end ones spend most of their time
# waiting on the simulated instrument's real-time pace, not computing.
test_jobs=$((jobs * 2))
root="$PWD"
# ccache (when installed) finds earlier results in any clone of the project.
export CCACHE_BASEDIR="$PWD"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$test_jobs")

if [[ "${KELVARA_SKIP_SANITIZERS:-0}" != "1" ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON \
    -DKELVARA_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$root/tests/sanitizers/lsan.supp" \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$test_jobs")
fi
