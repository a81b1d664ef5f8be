# Shared settings of the Windows cross build; sourced after common.sh, not run.
windows_build="$root/build-windows"

# Wine keeps its Windows folder inside the build folder, so nothing is written to the user's home.
export WINEPREFIX="$windows_build/wine"
export WINEDEBUG=-all
# The test programs use neither .NET nor a web view: Wine skips installing Mono and Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Installs what is missing, builds the MinGW libraries once and configures build-windows/ with tests ON or OFF.
configure_windows_build()
{
    local packages juce_dir
    mapfile -t packages < "$root/scripts/windows-packages.txt"
    bash "$root/scripts/install-deps.sh" "${packages[@]}"
    bash "$root/scripts/build-mingw-deps.sh" "$windows_build/mingw-deps"

    # The toolchain's search roots hide the machine's own JUCE, so its package folder is named.
    juce_dir=$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$')")
    cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DVORLANE_MINGW_DEPS="$windows_build/mingw-deps" -DJUCE_DIR="$juce_dir" \
        -DVORLANE_BUILD_TESTS="$1" -DVORLANE_BUILD_BENCHMARKS=OFF
}
