#!/usr/bin/env bash
# The Windows release of one build: the zip made with cpack beside the
# installer that the build made, both checked (check-release.sh).
#   packaging/win32/release_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/qorvane-seo-*.zip)
msi=$(ls "$build"/qorvane-seo-*.msi)
ls -l "$zip" "$msi"
unzip -l "$zip"
"$here/check-release.sh" "$zip" "$msi" "$build"
