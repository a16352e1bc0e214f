#!/usr/bin/env bash
# Builds and runs every benchmark of the program, one after another (they
# measure time, so nothing else should load the machine meanwhile). The
# figures go to standard output; docs/PERFORMANCE.md lists what each measures
# and its goal. Takes about three minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

run() {
  echo
  echo "==== $*"
  "$@"
}
run build/bench_startup
run build/bench_link
run build/bench_link_pty
run build/bench_charts --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
run build/bench_stripchart
run build/bench_charts_cpu 60
run build/bench_settings
run build/bench_sim 3
run build/bench_files
run build/bench_files_pty
run build/bench_cli
run build/bench_analysis
