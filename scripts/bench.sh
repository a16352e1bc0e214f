#!/usr/bin/env bash
# Builds and runs every benchmark of the program, one after another (they
# measure time, so nothing else should load the machine meanwhile). The
# figures go to standard output; docs/PERFORMANCE.md lists what each measures
# and its goal. Takes about six minutes. The benchmarks of the program as the
# user sees it (processor use while plotting, playback at 64x) run on the Qt
# face in real time twice: on an X display (Xvfb, 1920 x 1080) and offscreen.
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
# On an X server of its own (xvfb-run picks a free display number).
on_x() {
  echo
  echo "==== (Xvfb 1920x1080) $*"
  QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1920x1080x24' "$@"
}
run build/bench_startup
run build/bench_link
run build/bench_link_pty
run build/bench_link_lost
run build/bench_first_run
on_x build/bench_first_run
on_x build/bench_click_latency 15
run build/bench_click_latency 15
run build/bench_charts --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
run build/bench_stripchart
on_x build/bench_charts_cpu 60 --autoscale
run build/bench_charts_cpu 60 --autoscale
run build/bench_settings
run build/bench_sim 3
run build/bench_files
on_x build/bench_playback_qt 64
run build/bench_playback_qt 64
run build/bench_files_pty
run build/bench_cli
run build/bench_analysis
