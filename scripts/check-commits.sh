#!/usr/bin/env bash
# Checks the commit messages made since the project took up its habit
# (CONTRIBUTING.md): a subject of at most 72 characters, then a blank line.
# With a message file (as git's commit-msg hook passes one), checks that
# message alone.
#   scripts/check-commits.sh [MESSAGE_FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
# The last commit before the habit; history is not rewritten.
since=a456821

# check SUBJECT SECOND_LINE WHERE
bad=0
check() {
    if [ "${#1}" -gt 72 ]; then
        echo "$3: the subject has ${#1} characters, more than 72: $1" >&2
        bad=1
    fi
    if [ -n "$2" ]; then
        echo "$3: no blank line after the subject" >&2
        bad=1
    fi
}

if [ $# -gt 0 ]; then
    message=$(grep -v '^#' "$1" || true)
    check "$(sed -n 1p <<<"$message")" "$(sed -n 2p <<<"$message")" "this commit"
    exit "$bad"
fi
if ! git rev-parse -q --verify "$since^{commit}" >/dev/null; then
    echo "check-commits: $since is not in this clone's history; nothing to check"
    exit 0
fi
for commit in $(git rev-list --no-merges "$since..HEAD"); do
    check "$(git log -1 --format=%s "$commit")" "$(git log -1 --format=%B "$commit" | sed -n 2p)" \
        "commit $(git rev-parse --short "$commit")"
done
[ "$bad" -eq 0 ] && echo "commit messages since $since: subjects of at most 72 characters"
exit "$bad"
