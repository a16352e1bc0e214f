#!/usr/bin/env bash
# Builds the fuzz harnesses (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer;
# clang++-14, build directory build-fuzz) and runs each for SECONDS seconds
# (default 60), one after another, from the seed corpora in fuzz/corpus/.
# New inputs that grow coverage go to build-fuzz/corpus/<harness>/, never into
# the repository; a crashing input is written to fuzz/findings/ and the script
# exits non-zero.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     harnesses: serial upload
#                                              data_lines playback panel_loader
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(serial upload data_lines playback panel_loader)

scripts/install-deps.sh --extras  # clang-14 and its fuzzing runtime
export CCACHE_BASEDIR=$PWD
if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fi
cmake --build build-fuzz -j2 --target $(printf 'fuzz_%s ' "${harnesses[@]}") >/dev/null

mkdir -p fuzz/findings
failed=()
for h in "${harnesses[@]}"; do
    mkdir -p "build-fuzz/corpus/$h"
    # Stored files must reach past a jump (64 KiB) and a tick's share of
    # blocks (128 KiB); libFuzzer's default would keep them under 4 KiB.
    options=()
    [ "$h" = playback ] && options=(-max_len=262144)
    echo "== fuzz_$h: $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build-fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="fuzz/findings/$h-" "${options[@]}" \
        "build-fuzz/corpus/$h" "fuzz/corpus/$h" 2>"build-fuzz/fuzz_$h.log"; then
        failed+=("$h")
        grep -A30 -m1 "ERROR\|runtime error\|==ERROR\|deadly signal\|timeout" "build-fuzz/fuzz_$h.log" || true
    fi
    grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec|cov:" \
        "build-fuzz/fuzz_$h.log" | tail -3
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "findings in: ${failed[*]} (reproducers in fuzz/findings/)"
    exit 1
fi
echo "no findings"
