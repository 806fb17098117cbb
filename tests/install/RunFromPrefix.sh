#!/usr/bin/env bash
# Runs the programs of an installed prefix (an install, or an unpacked package's usr/): they must
# find their skins and each other relative to their own folder, and start without the skins.
# Usage: RunFromPrefix.sh PREFIX
set -euo pipefail
prefix=$(cd "$1" && pwd)
root=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen GSETTINGS_BACKEND=memory HOME=$root/home
export XDG_CONFIG_HOME=$root/config XDG_RUNTIME_DIR=$root/run
unset BREVAK_SKIN_DIR
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
# Only the prefix's programs: nothing from the build folder on PATH.
export PATH=/usr/bin:/bin

"$prefix/bin/brevakctl" --version | grep -q '^brevakctl ' || fail "brevakctl --version"

# Asks the main program to end until it answers; false when it never came up.
quit_main() {
    local i
    for ((i = 0; i < 120; i++)); do
        "$prefix/bin/brevakctl" quit >/dev/null 2>&1 && return 0
        sleep 0.5
    done
    return 1
}
# Runs the main program of prefix $1 with the window open, quits it, and leaves its stderr in $2.
run_main() {
    BREVAK_TRACE=1 "$1/bin/Brevak-10800dpi" --simulate --no-waits --show 2>"$2" &
    pids+=($!)
    local pid=$!
    quit_main || fail "the main program of $1 did not answer (stderr: $(tail -n 3 "$2"))"
    wait "$pid" || fail "the main program of $1 ended with $?"
}

run_main "$prefix" "$root/main.err"
! grep -E 'Skin image not found|no skin images' "$root/main.err" || fail "skins not found from the prefix"

# Tarnis starts the main program that sits beside it.
"$prefix/bin/Tarnis"
started=$(pgrep -f -x "$prefix/bin/Brevak-10800dpi") || fail "Tarnis did not start the main program"
pids+=($started)
quit_main || fail "the main program started by Tarnis did not answer"
# The next run must not meet this one's single-instance lock.
for ((i = 0; i < 100; i++)); do kill -0 $started 2>/dev/null || break; sleep 0.2; done
kill -0 $started 2>/dev/null && fail "the main program started by Tarnis did not end"

# A prefix without the skin set says where it looked, and the program still starts and ends.
bare=$root/bare
mkdir -p "$bare"
cp -a "$prefix/bin" "$bare/"
run_main "$bare" "$root/bare.err"
grep -q "^Brevak-10800dpi: no skin images in $bare/bin/Skins or $bare/share/brevak/Skins;" \
    "$root/bare.err" || fail "no line naming where the skins were looked for: $(grep -v "^ " "$root/bare.err" | head -n 3)"
# doctor's fixes name the prefix's own copy of the udev rule, never the source tree's; a program
# copied away from its prefix names where an install puts the rule.
"$prefix/bin/brevakctl" doctor >"$root/doctor.out" 2>&1 || true
! grep -q 'packaging/udev' "$root/doctor.out" || fail "doctor names the source tree's rule: $(grep fix: "$root/doctor.out")"
"$bare/bin/brevakctl" doctor >"$root/bare-doctor.out" 2>&1 || true
! grep -q 'packaging/udev' "$root/bare-doctor.out" || fail "a copied brevakctl names the source tree's rule"
if grep -q '^FAIL udev-rule' "$root/doctor.out"; then
    grep -qF "install -m 644 $prefix/lib/udev/rules.d/70-brevak.rules /etc/udev/rules.d/" \
        "$root/doctor.out" || fail "doctor does not name $prefix's rule: $(grep fix: "$root/doctor.out")"
else
    echo "udev rule installed on this machine: only the absence of the source path was checked"
fi
echo "programs from $prefix: ok"
