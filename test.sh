#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps"
# The layout of .clang-format first: a drifted file fails before the build.
"$root/scripts/format-check"
"$root/scripts/build" test
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
