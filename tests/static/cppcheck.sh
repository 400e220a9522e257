#!/usr/bin/env bash
# Runs cppcheck over the sources; any warning fails.
set -euo pipefail
cd "$1"
cppcheck --quiet --enable=warning,performance,portability --std=c++20 --library=qt --inline-suppr \
    --error-exitcode=1 --suppress=missingIncludeSystem -I data -I analysis -I ui -I app \
    data analysis ui app bench tests
echo "1 passed, 0 failed"
