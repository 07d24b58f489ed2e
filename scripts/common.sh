# Sourced by the other scripts: where things are kept, and how steps are run and reported.
set -euo pipefail
unset CDPATH
# Wine answers Ctrl-C by exiting with 0, and bash would take that for a finished step.
trap 'exit 130' INT

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quendal-sysprep

# Named after all that goes into it, so that a changed pin, patch or option gives a new build.
boost_key=$(cat "$root"/cmake/{boost-*,mingw-w64.cmake} | sha256sum | cut -c1-16)
export QUENDAL_BOOST=$cache/boost-$boost_key

export WINEPREFIX=$cache/wine
scratch=$WINEPREFIX/drive_c/scratch
export QUENDAL_SCRATCH='C:\scratch'  # the same folder, as Windows programs see it
wineserver=/usr/lib/wine/wineserver64

say() { printf '==> %s\n' "$*"; }

die() {
    printf 'error: %s\n' "$*" >&2
    exit 1
}

# quietly COMPLAINT COMMAND...: shows the command's output, and the complaint, only if it fails.
quietly() {
    local output
    output=$("${@:2}" 2>&1) && return
    tail -n 100 <<<"$output" >&2
    die "$1"
}

# build PRESET [TARGET...]
build() {
    say "Building ($*)"
    # --fresh forgets where an earlier Boost was; what is compiled and still good is kept.
    quietly "CMake could not configure the build. Run scripts/setup, then try again." \
        cmake -S "$root" --preset "$1" --fresh
    (cd "$root" && quietly "The build failed. Mend the errors above." \
        cmake --build --preset "$1" --target all "${@:2}" -- --quiet)
}

stop_wine() {
    "$wineserver" -k || true  # fails when no server runs
    "$wineserver" -w
    rm -rf "$scratch"
}

# Takes the prefix for this script, and ends every Wine process in it when the script ends.
claim_wine() {
    mkdir -p "$WINEPREFIX"
    exec 8>"$cache/wine.lock"
    flock -n 8 || { say "Waiting for another script to finish with Wine" && flock 8; }
    trap stop_wine EXIT
    stop_wine
}

# Wine's services inherit the output of the first program, and whoever reads that output waits for
# them. So they are started here, without output (and without the lock), and kept running.
start_wine() {
    claim_wine
    mkdir -p "$scratch"
    { "$wineserver" -p && "$root/scripts/wine" cmd /c exit; } </dev/null &>/dev/null 8>&- ||
        die "Wine does not start. Delete $WINEPREFIX and try again."
}
