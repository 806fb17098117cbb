#!/usr/bin/env bash
# Installs a build into a temporary prefix, checks the layout, and runs the programs from there.
# Usage: InstallLayoutTest.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# Layout ------------------------------------------------------------------------------------
expected=(
    bin/Brevak-10800dpi bin/Tarnis bin/brevakctl
    share/brevak/Skins/main.png share/brevak/Skins/main@2x.png
    share/brevak/Skins/Mouse/Front/MouseFront@2x.png
    share/icons/hicolor/48x48/apps/brevak-10800dpi.png
    share/icons/hicolor/scalable/apps/brevak-10800dpi.svg
    share/applications/brevak-10800dpi.desktop
    etc/xdg/autostart/brevak-10800dpi.desktop
    lib/udev/rules.d/70-brevak.rules
    share/metainfo/io.github.brevak.Brevak10800dpi.metainfo.xml
    share/man/man1/Brevak-10800dpi.1.gz share/man/man1/Tarnis.1.gz share/man/man1/brevakctl.1.gz
    share/bash-completion/completions/brevakctl
    share/doc/brevak/copyright share/doc/brevak/README.html
    share/dbus-1/interfaces/org.brevak.Manager1.xml
    share/brevak/kwin/brevak-active-app.js
    share/brevak/schema/brevak-profile.schema.json
    share/gnome-shell/extensions/active-app@brevak.github.io/metadata.json
    share/gnome-shell/extensions/active-app@brevak.github.io/extension.js
    share/gnome-shell/extensions/active-app-legacy@brevak.github.io/metadata.json
    share/gnome-shell/extensions/active-app-legacy@brevak.github.io/extension.js
)
for f in "${expected[@]}"; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done
for p in Brevak-10800dpi Tarnis brevakctl; do
    [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
done
for m in "$prefix"/share/man/man1/*.gz; do
    gzip -t "$m" || fail "$m is not a gzip file"
done
# Nothing outside the usual folders (the old layout copied the build folder into lib/).
unexpected=$(cd "$prefix" && find . -type f | grep -Ev '^\./(bin|share|etc/xdg/autostart|lib/udev/rules\.d)/' || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
# The session service is never started by the bus: no activation file.
[ ! -e "$prefix/share/dbus-1/services" ] || fail "a D-Bus activation file is installed"
grep -qx 'Exec=Tarnis' "$prefix/share/applications/brevak-10800dpi.desktop" || fail "launcher Exec"
grep -qx 'Exec=Brevak-10800dpi' "$prefix/etc/xdg/autostart/brevak-10800dpi.desktop" ||
    fail "autostart Exec"

"$(dirname "$0")/RunFromPrefix.sh" "$prefix"
echo "install layout: ok"
