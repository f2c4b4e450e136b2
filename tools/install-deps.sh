#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Safe to run again: apt-get skips what is already there. --check installs nothing and fails,
# naming them, when some are missing (tools/test.sh asks so).
#   tools/install-deps.sh [--check]
source "$(dirname "$0")/preamble.sh"

packages=(
    cmake g++ make pkg-config   # the build (pkg-config finds JACK and JUCE's system libraries)
    juce-modules-source         # the framework, with the X11, ALSA, FreeType and image headers it needs
    libfontconfig-dev           # JUCE 8's graphics module (for the build against a JUCE 8 tree)
    clang-format                # the layout check in CI
    libgtest-dev                # the tests
    libbenchmark-dev            # the benchmarks
    fonts-dejavu-core           # the editor's default typeface
    libjack-jackd2-dev          # JACK headers: the standalone's JACK device type and its test
    jackd2                      # the JACK server the standalone test runs on
    xvfb                        # private X servers for the window and menu tests
    xauth                       # xvfb-run, for the picture tools' --menu (see docs/tools.md)
    liblilv-dev                 # lilv: the console LV2 host (vesk-lv2-host) and its tests
    lv2-dev                     # the standard LV2 vocabularies and lv2_validate, for the LV2 bundle test
    sordi                       # sord_validate, which lv2_validate runs
    lilv-utils                  # lv2info: the LV2 bundle test looks VESK up as hosts do
    jalv                        # jalv.gtk3: the LV2 editor test embeds VESK's X11 UI in it
    x11-utils                   # xwininfo: the LV2 editor test finds the embedded window
    xdotool                     # pointer and keys for the editor tests on their private X servers
    ardour                      # headless Ardour 7 (ardour7-lua): the Ardour test, VESK.lv2 on two tracks
    qtractor                    # Qtractor 0.9, a CLAP host: the Qtractor test, VESK.clap on a track
    libasound2-dev              # ALSA headers: the Qtractor test's stand-in for the ALSA sequencer
)

exec "$root/tools/apt-install.sh" "$@" "${packages[@]}"
