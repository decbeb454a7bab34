#!/usr/bin/env bash
# Configures and builds into build/ with Ninja (ccache when present).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DZELVANOR_TESTS=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
