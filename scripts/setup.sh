#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config ccache git
    # applies the JUCE fix in cmake/patches at configure time
    patch
    # the plug-in framework, and the system libraries Debian's JUCE links against
    juce-modules-source
    libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev zlib1g-dev libcurl4-openssl-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libasound2-dev
    # the parser for every XML document from outside (presets, host state)
    libexpat1-dev
    # tests and benchmarks
    libgtest-dev libbenchmark-dev libfftw3-dev
    # the editor test under a virtual X server, which clicks through the XTest extension
    xvfb xauth libxtst-dev
    # the sources of the German and Turkish locales that the build compiles for tests run under a host's locale
    locales
    # the fuzz targets: clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer for readable reports
    clang libclang-rt-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
