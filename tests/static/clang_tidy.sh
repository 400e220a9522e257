#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source file of a build.
set -euo pipefail
SOURCE=$1
BUILD=$2
run-clang-tidy -quiet -p "$BUILD" -j "$(nproc)" "$SOURCE/(data|analysis|storage|model|ui|app|bench|tests)/.*\\.cpp\$" >"$BUILD/clang-tidy.log" 2>&1 ||
    { grep -E "(warning|error):" "$BUILD/clang-tidy.log" | sort -u; exit 1; }
