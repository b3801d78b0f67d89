#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format and fails if there are
# any. Formatting is checked with clang-format 14: other versions lay out some
# constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh clang-format-14
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
differ=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1; then
        differ+=("$f")
    fi
done
if [ ${#differ[@]} -gt 0 ]; then
    echo "${#differ[@]} of ${#files[@]} files differ from .clang-format (clang-format-14 -i FILE):"
    printf '  %s\n' "${differ[@]}"
    exit 1
fi
echo "All ${#files[@]} files follow .clang-format."
