#!/usr/bin/env bash
# What `make fuzz` needs beyond the normal build: clang 14 and its runtime (libFuzzer, sanitizers).
set -euo pipefail
exec bash "$(dirname "$0")/install-deps.sh" clang-14 libclang-rt-14-dev
