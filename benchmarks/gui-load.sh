#!/usr/bin/env bash
# What the editor costs a user, measured beside a peer in the same run: the VESK standalone and
# Calf's JACK host with its Vintage Delay window open, each on a private X server and a JACK
# dummy server, first idle (no input) and then busy (a click every second feeds the input, so
# the echo trains, the glow and the meters run). For each: the CPU share of one core of the
# whole process, of its message thread and of the framework's timer thread where it has one
# (utime + stime from /proc), and its resident memory.
# Then the cold open: a fresh process creating the editor in a window until its first frame is
# painted, against the time from a click on Calf's "Open" button until its window is mapped.
#
#   benchmarks/gui-load.sh [BUILD_DIR]
#       VESK_BENCH_SECONDS: seconds per measurement (20); VESK_BENCH_ROUNDS: turns of each (3)
#
# Needs: xvfb, jackd2 and x11-utils (tools/install-deps.sh installs them), calf-plugins and xdotool
# (it does not: this is a benchmark, not part of the build or the tests).
source "$(dirname "$0")/../tools/preamble.sh"
build=$(cd "${1:-$root/build}" && pwd)
seconds=${VESK_BENCH_SECONDS:-20}
rounds=${VESK_BENCH_ROUNDS:-3}
standalone=$(find "$build/deliverables" -path '*Standalone/VESK' -type f | head -n 1)
opener="$build/bin/vesk-bench-open"
for tool in Xvfb jackd jack_metro jack_connect jack_lsp calfjackhost xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "gui-load: $tool is missing" >&2; exit 2; }
done
[ -x "$standalone" ] && [ -x "$opener" ] || { echo "gui-load: build VESK_Standalone and vesk-bench-open first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    # Last started first, each waited for: a JACK server stopped under its clients leaves their
    # entries behind in /dev/shm.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"

export JACK_DEFAULT_SERVER="vesk-bench-$$" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_metro -n metro -b 60 -f 880 -A 0.5 -D 40 >/dev/null 2>&1 &
pids+=($!)

ticks=$(getconf CLK_TCK)
cpuTicks() { # process or thread stat file -> utime + stime
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1"
}
share() { # ticks over the measurement -> percent of one core
    awk -v t="$1" -v hz="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
waitPorts() { # regex, count
    for _ in $(seq 300); do [ "$(jack_lsp | grep -cE "$1")" -ge "$2" ] && return 0; sleep 0.1; done
    echo "gui-load: ports $1 did not appear" >&2
    return 1
}
timerThread() { # pid -> the stat file of the framework's timer thread, if the process has one
    local task
    for task in /proc/"$1"/task/*; do
        [ "$(cat "$task/comm")" = "JUCE Timer" ] && { echo "$task/stat"; return; }
    done
    return 0
}
measure() { # key pid in1 in2: appends "key phase process thread memory timers" to the results
    local key=$1 pid=$2 a b ma mb ta tb timers
    sleep 3
    timers=$(timerThread "$pid")
    for phase in idle busy; do
        if [ "$phase" = busy ]; then
            jack_connect metro:60_bpm "$3"
            jack_connect metro:60_bpm "$4"
            sleep 2
        fi
        a=$(cpuTicks "/proc/$pid/stat"); ma=$(cpuTicks "/proc/$pid/task/$pid/stat")
        ta=$([ -n "$timers" ] && cpuTicks "$timers" || echo 0)
        sleep "$seconds"
        b=$(cpuTicks "/proc/$pid/stat"); mb=$(cpuTicks "/proc/$pid/task/$pid/stat")
        tb=$([ -n "$timers" ] && cpuTicks "$timers" || echo 0)
        echo "$key $phase $(share $((b - a))) $(share $((mb - ma))) $(awk '/VmRSS/ { printf "%d", $2 / 1024 }' "/proc/$pid/status") $([ -n "$timers" ] && share $((tb - ta)) || echo -)" >>"$work/results"
    done
}

# VESK: the standalone with its input unmuted, on the JACK server, at 100 %.
mkdir -p "$work/home/.config" "$work/data"
cat >"$work/home/.config/VESK.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
</PROPERTIES>
XML
measureVesk() {
    HOME="$work/home" VESK_DATA_DIR="$work/data" "$standalone" >"$work/vesk.log" 2>&1 &
    local vesk=$!
    pids+=($vesk)
    waitPorts '^VESK:in_[12]$' 2
    measure vesk "$vesk" VESK:in_1 VESK:in_2
    kill "$vesk"
    wait "$vesk" 2>/dev/null || true
}

# Calf's JACK host, its Vintage Delay window opened with the strip's "Open" button.
measureCalf() {
    calfjackhost --no-tray vintagedelay >"$work/calf.log" 2>&1 &
    local calf=$! host before
    pids+=($calf)
    waitPorts '^Calf Studio Gear:Vintage Delay In #[12]$' 2
    host=$(xdotool search --sync --name 'Calf JACK Host')
    sleep 1
    before=$(date +%s%N)
    xdotool mousemove --window "$host" 97 144 click 1
    for _ in $(seq 500); do
        xwininfo -root -tree | grep -q '"Calf - Vintage Delay"' && break
        sleep 0.005
    done
    echo $((($(date +%s%N) - before) / 1000000)) >>"$work/calf-open"
    measure calf "$calf" "Calf Studio Gear:Vintage Delay In #1" "Calf Studio Gear:Vintage Delay In #2"
    kill "$calf"
    wait "$calf" 2>/dev/null || true
}

# The two take turns, so that a machine whose load changes during the run treats both alike.
: >"$work/results"
for round in $(seq "$rounds"); do
    measureVesk
    measureCalf
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { # key phase field -> median over the rounds
    awk -v k="$1" -v p="$2" -v f="$3" '$1 == k && $2 == p { print $f }' "$work/results" | median
}
echo "Medians of $rounds rounds of ${seconds} s each, taken in turns:"
echo
echo "| program | state | process CPU (one core) | message thread | framework's timer thread | resident memory |"
echo "|---|---|---|---|---|---|"
for key in vesk calf; do
    name="VESK (standalone)"
    [ "$key" = calf ] && name="Calf Vintage Delay (calfjackhost, plug-in window open)"
    for phase in idle busy; do
        memory=" |"
        [ "$phase" = idle ] && memory=" $(column $key idle 5) MB |"
        timers=$(awk -v k="$key" -v p="$phase" '$1 == k && $2 == p && $6 != "-" { print $6 }' "$work/results")
        if [ -z "$timers" ]; then timers="none"; else timers="$(echo "$timers" | median) %"; fi
        echo "| $name | $phase | $(column $key $phase 3) % | $(column $key $phase 4) % | $timers |$memory"
    done
done

echo
opens=$(for _ in $(seq 7); do "$opener" | sed -n 's/.*painted \([0-9.]*\) ms after process start.*/\1/p'; done | sort -n)
echo "VESK cold open, process start to first painted frame (7 runs): median $(echo "$opens" | sed -n 4p) ms" \
    "(range $(echo "$opens" | head -n 1)-$(echo "$opens" | tail -n 1) ms)"
echo "Calf Vintage Delay: click on Open to its window mapped: median $(median <"$work/calf-open") ms"
