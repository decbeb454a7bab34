#!/usr/bin/env bash
# Builds and starts Zelvanor on the embedded database engine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/app/zelvanor "$@"
