#!/usr/bin/env bash
# The README's installer walk, run as its text stands: the indented block
# after the paragraph that begins "The whole walk", in a folder where build/
# is the build under test and scripts/ the sources' own. A person following
# it sees every command succeed but the final diff, which exits 1 on the
# differences; the three runs of the wizard end in success; and the diff
# shows nothing of the installation's printers, programs or uninstall entry.
#   installer_walk.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$build_dir" "$work/build"
ln -s "$source_dir/scripts" "$work/scripts"
awk '/^The whole walk/ { found = 1; next }
     found && /^    / { print substr($0, 5); inside = 1; next }
     inside { exit }' "$source_dir/README.md" > "$work/walk.sh"

failed=0
fail() {
  echo "README walk: $*" >&2
  failed=1
}

if [ ! -s "$work/walk.sh" ]; then
  fail "no indented block after \"The whole walk\" in README.md"
  exit 1
fi
echo "--- the walk, as README.md has it:"
cat "$work/walk.sh"
echo ":" >> "$work/walk.sh"

# Every command that exits other than 0 is noted in failures.txt (the walk
# itself ends well, whatever its last command answered). mktemp makes the
# machine root inside the work folder.
(cd "$work" && TMPDIR="$work" bash -c 'trap '\''echo "exit $? from: $BASH_COMMAND" >&3'\'' ERR; . ./walk.sh' \
  > transcript.txt 2>&1 3> failures.txt)

if [ "$(wc -l < "$work/failures.txt")" != 1 ] || ! grep -q '^exit 1 from: build/bin/machine diff ' "$work/failures.txt"; then
  fail "commands that failed: $(cat "$work/failures.txt") (expected only the final machine diff, with exit 1)"
fi
for done in "The local printer was installed successfully." "The network printers were installed successfully." \
  "was removed successfully."; do
  grep -qF "\"$done" "$work/transcript.txt" || grep -qF "$done\"" "$work/transcript.txt" ||
    fail "the wizard never showed \"$done\""
done
grep -qE '^\+ port Name=192\.168\.1\.20 ' "$work/transcript.txt" || fail "the diff does not show the kept network port"
if grep -E '^[-+] (printer|process) |Uninstall\\D4710LW Driver Manager' "$work/transcript.txt"; then
  fail "the diff shows the lines above, which the removal should have undone"
fi

if [ "$failed" != 0 ]; then
  echo "--- transcript:"
  cat "$work/transcript.txt"
fi
exit "$failed"
