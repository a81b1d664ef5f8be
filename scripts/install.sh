#!/usr/bin/env bash
# Installs what is missing, builds the VST3 bundle and installs it into ~/.vst3.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_BUILD_TESTS=OFF
cmake --build "$root/build-release" --target Vorlane_VST3 --parallel "$jobs"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Vorlane.vst3"
cp -r "$root/build-release/Vorlane_artefacts/Release/VST3/Vorlane.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Vorlane.vst3"
