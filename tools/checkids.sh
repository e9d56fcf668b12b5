#!/usr/bin/env bash
# Fails when a program or test source holds a five-digit number from 30000
# to 49999 outside core/commandids.h. The program's command ids lie in that
# range (together with the toolkit's id limit), and every one of them is
# written by its name from that header, in the tests too, so a renumbered
# command cannot leave a test checking the old number. A number that is part
# of a longer one, a hexadecimal number or a fraction is not such a number;
# another quantity in that range is written with a digit separator (44'100).
# The test fixtures (tests/fixtures/) are material, not code, and are skipped.
#
# It also fails when an icon of the program is made from a number outside
# ui/icons.h (a cast to EProgramIcon, a number given to Load/DrawProgramIcon)
# or when two icon names there share a number.
# Usage: tools/checkids.sh [source root]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
header=core/commandids.h

# "file:line:text" of every program and test source line that matches the
# extended regular expression. One grep over every file: a process per file
# takes half a minute on a busy machine.
matching_source_lines() {
    (git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | sed 's#^\./##') |
        xargs -d '\n' grep -n -H -E "$1" || true
}

failures=0
while IFS=: read -r file line_number _; do
    case "$file" in tests/fixtures/* | bench/* | tools/* | build*/* | "$header") continue ;; esac
    echo "$file:$line_number: a command id literal; use its name from $header" >&2
    failures=$((failures + 1))
done < <(matching_source_lines '(^|[^0-9A-Za-z_.])[34][0-9]{4}($|[^0-9A-Za-z_.])')

if (( failures > 0 )); then
    echo "$failures command id literal(s) outside $header" >&2
fi

icons=ui/icons.h
icon_failures=0
while read -r number; do
    echo "$icons: icon number $number has more than one name" >&2
    icon_failures=$((icon_failures + 1))
done < <([ ! -f "$icons" ] || sed -nE 's/^[[:space:]]*kIcon[A-Za-z]+[[:space:]]*=[[:space:]]*([0-9]+).*/\1/p' "$icons" | sort | uniq -d)
while IFS=: read -r file line_number _; do
    case "$file" in tests/fixtures/* | build*/* | "$icons") continue ;; esac
    echo "$file:$line_number: an icon made from a number; use its name from $icons" >&2
    icon_failures=$((icon_failures + 1))
done < <(matching_source_lines 'EProgramIcon>?[[:space:]]*[({][[:space:]]*[0-9]|(Load|Draw)ProgramIcon\([[:space:]]*[0-9]')
if (( icon_failures > 0 )); then
    echo "$icon_failures icon id problem(s) in $icons or outside it" >&2
fi

(( failures + icon_failures == 0 )) || exit 1
echo "command and icon ids are used by name"
