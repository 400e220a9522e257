#!/usr/bin/env bash
# Runs cppcheck over the sources; any warning fails.
set -euo pipefail
cd "$1"
cppcheck --quiet --enable=warning,performance,portability --std=c++20 --library=qt --inline-suppr \
    --error-exitcode=1 --suppress=missingIncludeSystem -I . \
    data formats grid auction clock storage model ui app bench tests
