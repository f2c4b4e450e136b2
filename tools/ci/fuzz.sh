#!/usr/bin/env bash
# CI leg: the readers of outside data (a saved plug-in state, a user's preset file, the
# machine-settings file, the renderer's input file) under
# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, on Debian's clang. Builds only
# what the targets need (the settings store, the engine and JUCE's core and audio modules,
# with the GUI modules that the audio modules refer to: sanitizer instrumentation keeps the
# linker from dropping that code), then runs each for a bounded time from its seed corpus in
# tests/fuzz/corpus. Fails on a crash, a hang (an input taking longer than the timeout), a
# sanitizer report or a value out of range.
#   $1                  build folder (default: build-fuzz)
#   VESK_FUZZ_SECONDS   run time per target (default: 60)
#   VESK_JOBS           parallel build jobs (default: all cores)
source "$(dirname "$0")/../preamble.sh"
build=${1:-$root/build-fuzz}
seconds=${VESK_FUZZ_SECONDS:-60}

"$root/tools/install-deps.sh"
"$root/tools/apt-install.sh" clang libclang-rt-14-dev

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link -fno-omit-frame-pointer"
flags="$flags -Wno-unknown-warning-option"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_FUZZ=ON -DVESK_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags"
t0=$(date +%s)
cmake --build "$build" -j "$jobs" --target vesk-fuzz-state vesk-fuzz-preset vesk-fuzz-settings vesk-fuzz-audio-input
echo "fuzz: built in $(($(date +%s) - t0)) s"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for reader in state preset settings audio-input; do
    work="$build/fuzz/corpus-$reader"
    mkdir -p "$work"
    rm -f "$build/fuzz/$reader-"*
    log="$build/fuzz/$reader.log"
    echo "=== fuzzing the $reader reader for $seconds s (log: $log)"
    if "$build/fuzz/vesk-fuzz-$reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/fuzz/$reader-" \
        "$work" "$root/tests/fuzz/corpus/$reader" >"$log" 2>&1; then
        grep -E "^stat::(number_of_executed_units|new_units_added|peak_rss_mb)" "$log" || true
    else
        tail -n 60 "$log" >&2
        echo "fuzz: the $reader reader failed; the input is kept as:" >&2
        ls -l "$build/fuzz/$reader-"* >&2 || true
        status=1
    fi
done
exit $status
