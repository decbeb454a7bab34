#!/usr/bin/env bash
# Builds Zelvanor and runs every test. Client-mode tests talk to a Firebird server
# on loopback, which this script starts (and stops again) when none answers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
source scripts/fbserver.sh
fbserver_start
trap fbserver_stop EXIT
export ZELVANOR_FB_SERVER=localhost/3050
export ZELVANOR_FB_PASSWORD="$FBSERVER_PASSWORD"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
