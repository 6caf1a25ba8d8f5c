#!/usr/bin/env bash
# Runs the tests of one build directory with ctest; when some fail, ends with
# the names of the failing tests and their whole output, so that the end of
# a long log says what went wrong.
#   scripts/ctest-stage.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -uo pipefail
dir=$1
shift
(cd "$dir" && ctest --output-on-failure "$@")
status=$?
[ "$status" -eq 0 ] && exit 0
failed="$dir/Testing/Temporary/LastTestsFailed.log"
log="$dir/Testing/Temporary/LastTest.log"
echo
echo "======== failing tests in $dir:"
if [ -s "$failed" ]; then
    while IFS=: read -r _ name; do
        echo "======== $name"
        awk -v name="$name" '
            $0 ~ "^[0-9]+/[0-9]+ Test: " name "$" { show = 1 }
            show { print }
            show && $0 ~ "^\"" name "\" end time" { show = 0 }
        ' "$log"
    done <"$failed"
else
    echo "(ctest ended with $status and named no failing test)"
fi
exit "$status"
