#!/usr/bin/env bash
# Installs what is missing, builds, and runs the solver on the bundled
# example in a scratch directory (result files are written next to a copy
# of the input).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
example="${1:-examples/surface_foundation.dat}"
out="build/example-run"
mkdir -p "$out"
cp "$example" "$out/"
cd "$out"
../zelkora_solver -f "$(basename "$example")"
