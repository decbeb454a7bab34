#!/usr/bin/env bash
# Configures and builds into build/ with Ninja (ccache when present). The benchmarks
# are built too, so that a change that breaks one is found by the test run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DZELVANOR_TESTS=ON -DZELVANOR_BENCH=ON "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
