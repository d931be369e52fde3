#!/usr/bin/env bash
# A reader library exports exactly the functions named, and no function of the code linked
# into it.
#
#   library_exports.sh OBJDUMP LIBRARY FUNCTION...
set -euo pipefail
objdump=$1
library=$2
shift 2
exported=$("$objdump" -p "$library" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | sort)
expected=$(printf '%s\n' "$@" | sort)
if [ "$exported" != "$expected" ]; then
    echo "$library exports:"
    echo "$exported"
    echo "expected:"
    echo "$expected"
    exit 1
fi
echo "$(basename "$library") exports exactly: $(echo $expected)"
