#!/usr/bin/env bash
# Long random sessions (never run by ctest): the whole window driven at
# random, on both programs, for many more steps and seeds than the test
# command's short runs. Prints what each seed came to; ends with 1 when any
# failed, with the seed to run again.
#   bench/random_session.sh [steps] [seeds...]
# Run after scripts/test.sh, which builds build/, build-sanitize/ and
# build-windows/ (those present are used).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
steps=${1:-2000}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
failed=0

# run WHAT COMMAND...: a session; it passes when COMMAND ends with 0 having
# run a test (a filter or a name that matches nothing is a failure).
run() {
    local what=$1
    shift
    local started=$SECONDS
    if "$@" >"$root/build/random-session.log" 2>&1 \
        && grep -qE '^\[  PASSED  \] 1 test|^100% tests passed, 0 tests failed out of 1$' "$root/build/random-session.log"; then
        echo "ok   $what ($((SECONDS - started)) s)"
    else
        echo "FAIL $what ($((SECONDS - started)) s); its output:"
        sed 's/^/    /' "$root/build/random-session.log" | tail -40
        failed=1
    fi
}

for seed in "${seeds[@]}"; do
    for build in build build-sanitize; do
        [ -x "$build/app/qt/qorvane-seo" ] || continue
        export QORVANE_RANDOM_SEED=$seed QORVANE_RANDOM_STEPS=$steps
        run "Linux, real keyboard and mouse, $build, seed $seed, $steps steps" \
            env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0" \
            ctest --test-dir "$build" -R '^e2e_random_input$' --output-on-failure
        run "Linux, through the contract driver, $build, seed $seed, $steps steps" \
            env QT_QPA_PLATFORM=offscreen "$build/sim/tests/contract/contract_qt" --gtest_filter='*RandomSession*'
    done
done

if [ -x build-windows/bin/contract_win32.exe ]; then
    # shellcheck source=scripts/wine-session.sh
    source scripts/wine-session.sh
    trap stop_wine_session EXIT
    start_wine_session "$root/build-windows/wine-prefix" 1280 800
    for seed in "${seeds[@]}"; do
        export QORVANE_RANDOM_SEED=$seed QORVANE_RANDOM_STEPS=$steps WINEDEBUG=-all
        run "Windows, through the contract driver, seed $seed, $steps steps" \
            wine build-windows/bin/contract_win32.exe --gtest_filter='*RandomSession*'
        run "Windows, real keyboard and mouse, seed $seed, $steps steps" \
            ctest --test-dir build-windows -R '^e2e_win32_random_input$' --output-on-failure
    done
fi
exit "$failed"
