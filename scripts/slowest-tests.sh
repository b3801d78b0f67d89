#!/usr/bin/env bash
# Lists the slowest tests of a ctest run from its output:
# scripts/slowest-tests.sh CTEST_OUTPUT [COUNT]
set -euo pipefail
log=$1
count=${2:-10}
echo "Slowest tests:"
# A result line reads "  3/150 Test  #17: core.Suite.Case ....   Passed    0.52 sec".
awk '/ Test +#[0-9]+: / && $NF == "sec" {
         name = $0
         sub(/.* Test +#[0-9]+: /, "", name)
         sub(/ .*/, "", name)
         printf "%10.2f s  %s\n", $(NF - 1), name
     }' "$log" | sort -rn | sed -n "1,${count}p"
