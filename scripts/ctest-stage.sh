#!/usr/bin/env bash
# Runs the tests of one test preset (CMakePresets.json) with ctest; when some
# fail, ends with the names of the failing tests and their whole output, so
# that the end of a long log says what went wrong. Every stage of the test
# command ends through it.
#   scripts/ctest-stage.sh PRESET [CTEST_ARGUMENTS...]
set -uo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
# The build folder of the preset's configuration, where ctest keeps its logs.
dir=$(python3 - "$preset" <<'PY'
import json, sys
presets = json.load(open("CMakePresets.json"))
test = next(p for p in presets["testPresets"] if p["name"] == sys.argv[1])
configure = next(p for p in presets["configurePresets"] if p["name"] == test["configurePreset"])
print(configure["binaryDir"].replace("${sourceDir}/", ""))
PY
) || { echo "ctest-stage: no test preset '$preset' in CMakePresets.json" >&2; exit 2; }
started=$(date +%s)
ctest --preset "$preset" "$@"
status=$?
echo "== tests of $preset took $(($(date +%s) - started)) s"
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
