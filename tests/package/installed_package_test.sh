#!/usr/bin/env bash
# The Debian package unpacked into a temporary root (dpkg -x), its binary run from there with an
# empty home: it finds the assets installed beside it, plays headless, and writes nothing but
# the profile in --save-dir. Then, with the assets taken away, it says where it looked.
# Usage: installed_package_test.sh PACKAGE_FOLDER VERSION SCENARIO.json
set -euo pipefail
packages=$1 version=$2 scenario=$3

debs=("$packages"/dustrun_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package in $packages"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg -x "${debs[0]}" "$root"
game=$root/usr/games/dustrun

# Everything the game might write to without being asked points into empty folders.
mkdir -p "$work/home" "$work/tmp" "$work/cwd"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config \
    XDG_CACHE_HOME=$work/home/cache TMPDIR=$work/tmp
unset DISPLAY WAYLAND_DISPLAY
cd "$work/cwd"
listing() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(listing)
saves=$work/saves

fail() { echo "FAILED: $*"; exit 1; }
run() {  # run NAME ARGS...: the installed game, its output kept for a failure
    local name=$1; shift
    if ! "$game" "$@" >"$work/$name.out" 2>&1; then
        cat "$work/$name.out"
        fail "$name exited with $?"
    fi
    echo "ok: $name"
}

run version --version
grep -qx "dustrun $version" "$work/version.out" || fail "--version said: $(cat "$work/version.out")"
run scenario scenario "$scenario" --headless --save-dir "$saves"
grep -q "scenario passed" "$work/scenario.out" || fail "no scenario result: $(cat "$work/scenario.out")"
run race race --mode race --autopilot --headless --save-dir "$saves"
grep -q "finish" "$work/race.out" || fail "the race did not finish: $(cat "$work/race.out")"

[ -n "$(ls -A "$saves")" ] || fail "nothing was saved in --save-dir"
for folder in home tmp cwd; do
    [ -z "$(ls -A "$work/$folder")" ] || fail "written outside --save-dir: $(find "$work/$folder")"
done
[ "$before" = "$(listing)" ] || fail "the installed files changed: $(diff <(echo "$before") <(listing))"

# Without its assets the installed game names the folder it looked in.
mv "$root/usr/share/games/dustrun" "$root/usr/share/games/moved"
rc=0
"$game" --headless --frames 1 --save-dir "$saves" >"$work/missing.out" 2>&1 || rc=$?
[ $rc -eq 2 ] || fail "without assets the exit code was $rc, not 2"
grep -qF "$root/usr/share/games/dustrun: does not exist" "$work/missing.out" ||
    fail "without assets it said: $(cat "$work/missing.out")"
echo "ok: missing assets"
