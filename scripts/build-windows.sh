#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows VST3 bundle in build-windows/ and copies it to dist/windows/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$root/scripts/windows-common.sh"

configure_windows_build OFF
cmake --build "$windows_build" --target Vorlane_VST3 --parallel "$jobs"

mkdir -p "$root/dist/windows"
rm -rf "$root/dist/windows/Vorlane.vst3"
cp -r "$windows_build/Vorlane_artefacts/Release/VST3/Vorlane.vst3" "$root/dist/windows/"
echo "Built $root/dist/windows/Vorlane.vst3"
