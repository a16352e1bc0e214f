#!/usr/bin/env bash
# The long runs that ctest does not make:
#
#   scripts/soak.sh [MINUTES]   real time (30 minutes unless told): the paced
#                               simulator streams 8 Hz with one external sensor
#                               while both charts plot and a recording runs;
#                               resident memory within 5 %, no lost line.
#
# The eight hours on the virtual clock run with the other tests
# (SoakTest.EightHoursOfStreamingRecordingProbingAndFaults).
# Set KELVARA_BUILD_DIR to use a build other than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
build="${KELVARA_BUILD_DIR:-build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 2 --target kelvara-sim kelvara_qt_tests
KELVARA_SOAK_MINUTES="$minutes" QT_QPA_PLATFORM=offscreen "$build/kelvara_qt_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='FaultsEndToEnd.DISABLED_RealTimeSoak'
