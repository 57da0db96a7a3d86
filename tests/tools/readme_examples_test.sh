#!/bin/bash
# Runs the examples of README.md, tools/runner/README.md and the user guide
# docs/README.ja.md on the demo game.
# An example is the indented block after a line "<!-- example: NAME -->": it
# is written to NAME in the game folder, where scripts (*.txt) wait for the
# runner and commands (*.sh) are run with bash, the runner's folder first on
# the PATH. Then what each example says it does is checked. An example that
# stops working, a marked example that goes missing, or a new one without a
# check here fails the test.
#
# The guide shows the Windows command lines: each PROGRAM given is on the PATH
# under its own name and as NAME.exe.
#
#   readme_examples_test.sh REPOSITORY RUNNER DEMO-GEN WORK-FOLDER [PROGRAM...]
set -u
repo=$(realpath "$1")
runner=$(realpath "$2")
generator=$(realpath "$3")
work=$(realpath -m "$4")
shift 4

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

readmes=("$repo/README.md" "$repo/tools/runner/README.md" "$repo/docs/README.ja.md")
# Every example, and the README it must be found in.
declare -A home=(
    [after-save.txt]=README.md [after-save.sh]=README.md
    [boxes.txt]=tools/runner/README.md [save.txt]=tools/runner/README.md [save.sh]=tools/runner/README.md
    [list.txt]=tools/runner/README.md [list.sh]=tools/runner/README.md
    [guide-version.cmd]=docs/README.ja.md [guide-patch-help.cmd]=docs/README.ja.md
)

# The names of the examples marked in a README.
marked() {
    sed -n 's/^[[:space:]]*<!-- example: \([^ ]*\) -->[[:space:]]*$/\1/p' "$1"
}

# The block of example NAME in README: the indented lines after its marker,
# up to the first line indented less than the block's first line (blank lines
# inside the block are kept, blank lines at its end dropped).
extract() {
    awk -v name="$2" '
        state == 0 {
            line = $0
            gsub(/^[ \t]+|[ \t]+$/, "", line)
            if (line == "<!-- example: " name " -->") state = 1
            next
        }
        /^[ \t]*$/ { if (state == 2) blanks++; next }
        {
            match($0, /^ */)
            if (state == 1) { indent = RLENGTH; state = 2 }
            if (indent < 4 || RLENGTH < indent) exit
            for (; blanks > 0; blanks--) print ""
            print substr($0, indent + 1)
        }' "$1"
}

is_png() {
    [ "$(head -c 8 "$1" 2>/dev/null | od -A n -t x1 | tr -d ' \n')" = 89504e470d0a1a0a ]
}

for readme in "${readmes[@]}"; do
    for name in $(marked "$readme"); do
        [ -n "${home[$name]:-}" ] || fail "$readme: example $name has no check in $0"
    done
done

rm -rf "$work"
mkdir -p "$work"
game="$work/game"
"$generator" "$game" 1 >/dev/null || { echo "FAILED: the demo game could not be written"; exit 1; }
cd "$game" || exit 1
mkdir -p "$work/bin"
for program in "$@"; do
    ln -sf "$(realpath "$program")" "$work/bin/$(basename "$program")"
    ln -sf "$(realpath "$program")" "$work/bin/$(basename "$program").exe"
done
PATH="$work/bin:$(dirname "$runner"):$PATH"
export PATH

# The example log is what the runs must write, so it is kept aside.
for name in "${!home[@]}"; do
    file=$name
    [ "$name" = boxes.txt ] && file=example-boxes.txt
    extract "$repo/${home[$name]}" "$name" >"$file"
    [ -s "$file" ] || fail "${home[$name]}: no example $name"
done

# Runs example NAME (a command) into NAME.out; fails when it exits non-zero.
run() {
    bash "$1" >"$1.out" 2>&1 || { fail "$1 exited with $?:"; sed 's/^/  /' "$1.out"; }
}

# README.md: the save, answered yes, and the picture after it.
rm -f boxes.txt
run after-save.sh
if ! cmp -s after-save.sh.out example-boxes.txt; then
    fail "after-save.sh: the log differs from the runner README's example log:"
    sed 's/^/  /' after-save.sh.out
fi
is_png after-save.png || fail "after-save.sh: after-save.png is not a PNG picture"

# The runner's README: the same log, the picture of the menu, the dumped
# tables and what od and iconv print of them (the person files, as saved).
rm -f boxes.txt
run save.sh
if ! cmp -s boxes.txt example-boxes.txt; then
    fail "save.sh: boxes.txt is not the README's example log:"
    sed 's/^/  /' boxes.txt
fi
is_png menu.png || fail "save.sh: menu.png is not a PNG picture"
[ "$(stat -c %s persons.bin 2>/dev/null)" = 816816 ] || fail "save.sh: persons.bin is not 2002 x 102 int32"
{
    od -A d -t d4 -j $((5 * 102 * 4)) -N 408 data/data00.dat
    dd if=data/data01.dat bs=32 skip=5 count=1 status=none | tr -d '\0' | iconv -f CP932 -t UTF-8
} >save.expected
if ! cmp -s save.sh.out save.expected; then
    fail "save.sh: its output is not person 5's record and surname:"
    diff save.expected save.sh.out | sed 's/^/  /'
fi
[ "$(tail -n 1 save.sh.out)" != "" ] || fail "save.sh: person 5's surname is empty"

# The list of 人物編集: open, on page 1 of all persons in view 1, the first
# twenty in ascending order.
run list.sh
awk '{ for (i = 1; i <= NF; ++i) n[++count] = $i }
    END {
        bad = count != 25 || n[6] < 1 || n[1] != 1 || n[2] != 0 || n[4] != 1 || n[5] < 20 || n[3] != int((n[5] - 1) / 20)
        for (i = 6; i <= count; ++i) if (n[i] <= n[i - 1] && i > 6) bad = 1
        exit bad
    }' list.sh.out ||
    { fail "list.sh: not the open list's state and its first twenty persons:"; sed 's/^/  /' list.sh.out; }

# The guide: the version it is written for is the programs' own, and the
# usage of rosterpatch changes nothing.
guide_version=$(sed -n '1s/.*（版 \([0-9.]*\)）$/\1/p' "$repo/docs/README.ja.md")
[ -n "$guide_version" ] || fail "docs/README.ja.md: no version in its title"
run guide-version.cmd
while read -r line; do
    [ "${line#* }" = "$guide_version" ] ||
        fail "guide-version.cmd: \"$line\" is not the guide's version $guide_version"
done <guide-version.cmd.out
[ -s guide-version.cmd.out ] || fail "guide-version.cmd printed nothing"
sum_before=$(cat data/*.dat defa/*.dat | md5sum)
run guide-patch-help.cmd
head -n 1 guide-patch-help.cmd.out | grep -q '^使い方：rosterpatch' ||
    { fail "guide-patch-help.cmd: no usage:"; sed 's/^/  /' guide-patch-help.cmd.out; }
[ "$(cat data/*.dat defa/*.dat | md5sum)" = "$sum_before" ] || fail "guide-patch-help.cmd changed the person files"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "every example works"
