#!/usr/bin/env bash
# Checks what the loader sees of the DLL given as the argument.
set -euo pipefail
headers=$(x86_64-w64-mingw32-objdump -p "$1")
status=0

# expect WHAT EXPECTED SED_SCRIPT
expect() {
    local actual
    actual=$(sed -nE "$3" <<<"$headers" | xargs)
    [[ $actual == "$2" ]] || { echo "$1: expected '$2', found '$actual'" && status=1; }
}

expect format PE32+ 's/^Magic.*\((.*)\)/\1/p'
expect protections 'HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT' 's/^\s+(HIGH_ENTROPY_VA|DYNAMIC_BASE|NX_COMPAT)$/\1/p'
expect 'library name' quendal-sysprep.dll 's/^Name\s+[0-9a-f]+ //p'
expect ordinals '1 2' 's/.*\+base\[ *([0-9]+)\].*/\1/p'
expect exports '0 Generalize 1 RunGeneralize' '/Name Pointer\] Table$/,/^$/s/^\s+\[ *([0-9]+)\]/\1/p'
expect imports 'advapi32.dll kernel32.dll msvcrt.dll' 's/.*DLL Name: (.*)/\L\1/p'

size=$(stat -c %s "$1")
((size <= 2560 * 1024)) || { echo "size: $size bytes is more than 2.5 MiB" && status=1; }
exit $status
