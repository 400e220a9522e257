# The checks scripts/test --full adds; sourced after scripts/lib.sh, once the plain build
# in build/test has passed: the valgrind run uses its core tests, the sanitizer build
# skips the static checks that it already ran.

# Names the step starting, with the minutes the run has taken so far.
step() { echo "== $1 ($((SECONDS / 60)) min $((SECONDS % 60)) s in)"; }

# The whole suite, built with Address- and UndefinedBehaviorSanitizer. The static checks
# already ran on the plain build. Sanitized code runs several times slower: the random
# months' seeds are given twenty minutes, as in the stress run.
run_sanitized_suite() {
    step "sanitizers"
    configure_and_build "$ROOT/build/asan" -DKESTROVA_SANITIZE=ON -DKESTROVA_WERROR=ON \
        -DKESTROVA_STATIC_CHECKS=OFF
    (cd "$ROOT/build/asan" &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QTEST_FUNCTION_TIMEOUT=1200000 \
        ctest --output-on-failure --parallel "$(nproc)")
}

# The races and the random window at a larger scale than the everyday run: 20 copies
# started together in 10 rounds, and 40 more seeds of random clicks and keys in the main
# window, the months and the backtest. Those seeds run longer than Qt Test's five minutes
# a test function: they are given twenty. They run side by side: the
# random months alone take as long as the other three.
run_stress_tests() {
    step "stress"
    (cd "$ROOT/build/test" &&
        KESTROVA_RACE_COPIES=20 KESTROVA_RACE_ROUNDS=10 KESTROVA_RANDOM_SEEDS=40 QTEST_FUNCTION_TIMEOUT=1200000 \
        ctest --output-on-failure --parallel "$(nproc)" -R '^(instance_test|random_window_test|random_months_test|random_plan_test)$')
}

run_core_tests_under_valgrind() {
    step "valgrind"
    valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        "$ROOT/build/test/tests/core_tests" --gtest_brief=1
}

# Each libFuzzer target for the given seconds, starting from its saved corpus. An input
# that fails is kept in build/fuzz/findings; add it to tests/fuzz/corpus/<target>/ so the
# replay tests keep it.
run_fuzzers() {
    local seconds=$1 target
    step "fuzzing, ${seconds} s a target"
    CC=clang CXX=clang++ configure_and_build "$ROOT/build/fuzz" -DKESTROVA_FUZZ=ON -DKESTROVA_BUILD_UI=OFF \
        -DKESTROVA_STATIC_CHECKS=OFF -DKESTROVA_WERROR=ON
    mkdir -p "$ROOT/build/fuzz/findings"
    for target in str_to_int mark_by_value month_draft month_file; do
        local work="$ROOT/build/fuzz/corpus/$target"
        mkdir -p "$work"
        "$ROOT/build/fuzz/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$ROOT/build/fuzz/findings/${target}-" "$work" "$ROOT/tests/fuzz/corpus/$target" \
            2>"$ROOT/build/fuzz/$target.log" ||
            { tail -40 "$ROOT/build/fuzz/$target.log"; echo "$target: failing input in build/fuzz/findings"; return 1; }
        grep -E "^stat::number_of_executed_units" "$ROOT/build/fuzz/$target.log" | sed "s/^/$target: /"
    done
}

# The Debian package: made and checked by lintian, its files and dependencies as expected,
# installed with apt-get into a fresh debootstrap'd Debian 12 and started there.
run_debian_package() {
    step "Debian package"
    ensure_packages debootstrap
    local deb log="$ROOT/build/package-debian.log"
    "$ROOT/scripts/package-debian" >"$log" 2>&1 || { cat "$log"; return 1; }
    deb=$(tail -1 "$log")
    "$ROOT/tests/debian/deb_contents_test.sh" "$deb" "$(project_version)"
    "$ROOT/tests/debian/deb_install_test.sh" "$deb"
}

# Windows, cross-compiled with mingw-w64: the core and the single-instance guard for 32-bit
# (compiled and linked only: this machine runs no 32-bit code); for 64-bit the whole
# program against the cached Qt for Windows, its tests (the window's among them) run under
# Wine with the Windows platform plugin on a private display; then the zip a user
# downloads, unpacked and used under Wine. Both are release builds, as the packages are:
# no debug information to compile and link, and the packages' build then finds the
# program's objects already in ccache, compiled with the same options.
build_windows() {
    step "Windows cross builds"
    ensure_packages "${WINDOWS_QT_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    configure_and_build "$ROOT/build/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/mingw-w64-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-static -DKESTROVA_BUILD_UI=OFF -DKESTROVA_STATIC_CHECKS=OFF -DKESTROVA_WERROR=ON
    WINDOWS_QT=$("$ROOT/scripts/build-qt-windows" | tail -1)
    windows_qt_options "$WINDOWS_QT"
    configure_and_build "$ROOT/build/win64" "${WINDOWS_QT_OPTIONS[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
        -DKESTROVA_STATIC_CHECKS=OFF -DKESTROVA_WERROR=ON
}

# The 64-bit tests under Wine wait far more than they compute (a tenth of a core each): they
# run in two halves side by side, each on a display and a Wine of its own so that no window
# takes the other's focus, in the background while the next steps use the cores.
start_windows_tests() {
    step "Windows tests under Wine, in the background"
    WINDOWS_TEST_PIDS=()
    local half
    for half in 1 2; do
        (cd "$ROOT/build/win64" && WINEPATH=$(windows_dll_path "$WINDOWS_QT") \
            "$ROOT/tests/wine/with_wine_display.sh" "$ROOT/build/wineprefix-$half" \
            ctest --output-on-failure --timeout 600 -I "$half,,2") >"$ROOT/build/win64/wine-tests-$half.log" 2>&1 &
        WINDOWS_TEST_PIDS+=($!)
    done
}

finish_windows_tests() {
    step "Windows tests under Wine: waiting for both halves"
    local half failed=0
    for half in 1 2; do
        local status=0
        wait "${WINDOWS_TEST_PIDS[half - 1]}" || status=$?
        cat "$ROOT/build/win64/wine-tests-$half.log"
        [ "$status" = 0 ] || { echo "Windows tests, half $half: failed (exit $status)" >&2; failed=1; }
    done
    [ "$failed" = 0 ]
}

check_windows_packages() {
    step "Windows packages"
    local packages log="$ROOT/build/package-windows.log"
    "$ROOT/scripts/package-windows" >"$log" 2>&1 || { cat "$log"; return 1; }
    packages=$(tail -2 "$log")
    "$ROOT/tests/wine/package_wine_test.sh" "$(head -1 <<<"$packages")"
    "$ROOT/tests/wine/setup_wine_test.sh" "$(tail -1 <<<"$packages")"
}
