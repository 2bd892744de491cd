#!/usr/bin/env bash
# Builds the checking build (AddressSanitizer + UndefinedBehaviorSanitizer)
# in ./build-asan and runs the whole test suite on it: any memory error or
# undefined behaviour ends the process that meets it, so its test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DZELKORA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
