#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks that the
# program in it is hardened and that lintian finds nothing in it, installs it
# with apt, checks its desktop entries and software-centre metainfo, and runs
# the installed program under Xvfb: the menu entry's command shows the file
# dialog, and a table's window shows up titled with the table path and Esc
# ends it with status 0.
# The package is removed again at the end. Needs root and apt.
# Usage: test_package.sh BUILD_DIR SAMPLE_TABLE
. "$(dirname "$0")/../e2e/xsession.sh"
BUILD=$1
SAMPLE=$2

[ "$(id -u)" -eq 0 ] || fail "installing the package needs root (running as uid $(id -u))"
command -v apt-get >/dev/null || fail "apt-get is missing"
command -v dpkg >/dev/null || fail "dpkg is missing"
command -v cpack >/dev/null || fail "cpack is missing"
command -v readelf >/dev/null && command -v nm >/dev/null || fail "readelf or nm is missing"

# apt reads a local .deb as the unprivileged _apt user, so the directory must be
# readable by all.
OUT="$E2E_WORK/out"
mkdir -p "$OUT"
chmod 755 "$E2E_WORK" "$OUT"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$OUT" >"$OUT/cpack.log" 2>&1 ||
    { cat "$OUT/cpack.log" >&2; fail "cpack did not build the package"; }
debs=("$OUT"/dbfview_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one dbfview_*_amd64.deb, found: ${debs[*]}"
DEB=${debs[0]}
echo "package: $(basename "$DEB")"

[ "$(dpkg-deb -f "$DEB" Package)" = dbfview ] || fail "package name is '$(dpkg-deb -f "$DEB" Package)'"
[ "$(dpkg-deb -f "$DEB" Section)" = utils ] || fail "section is '$(dpkg-deb -f "$DEB" Section)'"
depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for dep in fonts-dejavu-core libqt6widgets6 libc6; do
    [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] ||
        fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$DEB" Recommends)
for font in fonts-wqy-microhei fonts-tlwg-loma-otf; do
    [[ ", $recommends," == *", $font,"* ]] || fail "Recommends lacks the font $font: $recommends"
done
# Stripped: no debug sections left in the packaged program.
dpkg-deb -x "$DEB" "$OUT/root"
file "$OUT/root/usr/bin/dbfview" | grep -q ', stripped' || fail "the packaged program is not stripped"

# Hardened as Debian builds its packages: full RELRO (the GOT bound at start
# and then read-only), libc calls checked by FORTIFY, stack canaries.
BIN="$OUT/root/usr/bin/dbfview"
# Read whole first: grep -q quitting early would break the pipe under pipefail.
dynamic=$(readelf -dW "$BIN")
segments=$(readelf -lW "$BIN")
imports=$(nm -D --undefined-only "$BIN")
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*[[:space:]]NOW([[:space:]]|$)' <<<"$dynamic" ||
    fail "the packaged program is not linked with -z now: $(grep FLAGS <<<"$dynamic")"
grep -q GNU_RELRO <<<"$segments" || fail "the packaged program has no GNU_RELRO segment"
grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$imports" ||
    fail "the packaged program calls no fortified libc function (__*_chk)"
grep -q ' __stack_chk_fail' <<<"$imports" || fail "the packaged program has no stack protector"

# Every tag counts, pedantic and informational ones too.
tags=$(lintian --pedantic -I --fail-on error "$DEB" 2>"$OUT/lintian.err") ||
    { cat "$OUT/lintian.err" >&2; fail "lintian failed or reported errors: $tags"; }
[ -z "$tags" ] || fail "lintian reported tags:
$tags"

if dpkg-query -W -f='${Status}' dbfview 2>/dev/null | grep -q "install ok installed"; then
    echo "note: a dbfview package was installed before; it is replaced and then removed"
fi
removed=
remove_package() {
    [ -n "$removed" ] && return 0
    removed=1
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q dbfview >/dev/null 2>&1 || dpkg -r dbfview >/dev/null 2>&1 || true
}
trap 'remove_package; e2e_cleanup' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$DEB" >"$OUT/apt.log" 2>&1 ||
    { cat "$OUT/apt.log" >&2; fail "apt-get could not install the package"; }

for f in /usr/bin/dbfview \
    /usr/share/applications/dbfview.desktop \
    /usr/share/applications/dbfview-open.desktop \
    /usr/share/metainfo/org.example.dbfview.metainfo.xml \
    /usr/share/dbfview/translations/dbfview_uk.qm \
    /usr/share/dbfview/translations/dbfview_en.qm \
    /usr/share/icons/hicolor/scalable/apps/dbfview.svg \
    /usr/share/icons/hicolor/32x32/apps/dbfview.png \
    /usr/share/man/man1/dbfview.1.gz \
    /usr/share/doc/dbfview/copyright; do
    [ -f "$f" ] || fail "$f was not installed"
done
# Two entries: the hidden one that file managers start with a file, and the
# menu's, which asks for a table first.
for entry in dbfview.desktop dbfview-open.desktop; do
    desktop-file-validate "/usr/share/applications/$entry" || fail "desktop-file-validate rejected $entry"
done
grep -qx 'Exec=dbfview %f' /usr/share/applications/dbfview.desktop || fail "the desktop entry does not start dbfview with a file"
grep -qx 'NoDisplay=true' /usr/share/applications/dbfview.desktop || fail "the file manager's entry shows in menus"
! grep -q '^NoDisplay=true' /usr/share/applications/dbfview-open.desktop || fail "the menu entry is hidden"
menu_exec=$(sed -n 's/^Exec=//p' /usr/share/applications/dbfview-open.desktop)
[ "$menu_exec" = "dbfview --choose" ] || fail "the menu entry runs '$menu_exec'"
# Software centres: the metainfo as strict as the validator gets, offline.
appstreamcli validate --pedantic --no-net /usr/share/metainfo/org.example.dbfview.metainfo.xml ||
    fail "appstreamcli rejected the metainfo"
grep -q '<launchable type="desktop-id">dbfview-open.desktop</launchable>' \
    /usr/share/metainfo/org.example.dbfview.metainfo.xml || fail "the metainfo does not launch the menu entry"
# The desktop-file-utils trigger indexes the entry; file managers read this
# index to offer the viewer for *.dbf files.
if [ -f /usr/share/applications/mimeinfo.cache ]; then
    grep -q '^application/x-dbf=.*dbfview\.desktop' /usr/share/applications/mimeinfo.cache ||
        fail "the MIME index does not offer dbfview for application/x-dbf"
fi
zcat /usr/share/man/man1/dbfview.1.gz | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no EXIT STATUS section"
zcat /usr/share/man/man1/dbfview.1.gz | grep -qF -- '\-\-choose' || fail "the manual page does not name --choose"
# The installed program finds its installed translations.
for case in "uk_UA.UTF-8|Використання: dbfview ТАБЛИЦЯ" "en_US.UTF-8|Usage: dbfview TABLE" \
    "ru_RU.UTF-8|Использование: dbfview ТАБЛИЦА"; do
    got=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u DISPLAY LANG="${case%%|*}" /usr/bin/dbfview --help | head -1)
    [ "$got" = "${case#*|}" ] || fail "under LANG=${case%%|*} the installed help begins '$got'"
done
file /usr/share/icons/hicolor/32x32/apps/dbfview.png | grep -q 'PNG image data, 32 x 32' || fail "the installed PNG icon is not 32x32"

cp "$SAMPLE" "$E2E_WORK/sample.dbf"
start_x

# Without a table the installed program ends at once with status 0.
timeout 5 /usr/bin/dbfview || fail "without an argument the program exited with $?"
if xdotool search --name . >/dev/null 2>&1; then fail "a window was left mapped"; fi

# The menu entry's command, as a desktop would run it: the dialog comes up,
# and closing it ends the program with status 0.
read -ra menu_command <<<"$menu_exec"
[ "$(command -v "${menu_command[0]}")" = /usr/bin/dbfview ] ||
    fail "the menu entry's ${menu_command[0]} is $(command -v "${menu_command[0]}"), not the package's"
(cd "$E2E_WORK" && LANG=C.UTF-8 exec "${menu_command[@]}") &
APP_PID=$!
wait_until 200 0.05 eval '[ -n "$(app_windows)" ]' || fail "the menu entry's command showed no window"
DIALOG=$(app_windows | head -1)
[ "$(xdotool getwindowname "$DIALOG")" = "Открыть таблицу" ] ||
    fail "the menu entry's window is titled '$(xdotool getwindowname "$DIALOG")'"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
xdotool key Escape
wait_exit

start_app /usr/bin/dbfview "$E2E_WORK/sample.dbf"
title=$(xdotool getwindowname "$WID")
[ "$title" = "$E2E_WORK/sample.dbf" ] || fail "window title is '$title'"
xdotool key Escape
wait_exit

remove_package
if dpkg-query -W -f='${Status}' dbfview 2>/dev/null | grep -q "install ok installed"; then
    fail "the package is still installed after apt-get remove"
fi
[ ! -e /usr/bin/dbfview ] || fail "/usr/bin/dbfview is left after removing the package"
echo "package: passed"
