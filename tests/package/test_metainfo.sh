#!/usr/bin/env bash
# The AppStream metainfo as built passes appstreamcli at its strictest, and so
# does the same file with the screenshot a web address puts in (a reserved
# .test address here, for the markup alone; no network is used).
# Usage: test_metainfo.sh BUILT_METAINFO TEMPLATE METAINFO_CMAKE CMAKE
set -euo pipefail
BUILT=$1
TEMPLATE=$2
SCRIPT=$3
CMAKE=$4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (Debian package appstream)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

appstreamcli validate --pedantic --no-net "$BUILT" || fail "appstreamcli rejected $BUILT"
! grep -q '@[A-Z_]*@' "$BUILT" || fail "a placeholder is left in $BUILT"

# The variant differs from the built file only by the screenshot.
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$BUILT")
date=$(sed -n 's/.*<release .* date="\([^"]*\)".*/\1/p' "$BUILT")
[ -n "$version" ] && [ -n "$date" ] || fail "no release version and date in $BUILT"
"$CMAKE" -DTEMPLATE="$TEMPLATE" -DOUT="$WORK/org.example.dbfview.metainfo.xml" -DVERSION="$version" \
    -DDATE="$date" -DSCREENSHOT_URL=https://dbfview.test/screenshot.png -P "$SCRIPT"
grep -q '<image>https://dbfview.test/screenshot.png</image>' "$WORK/org.example.dbfview.metainfo.xml" ||
    fail "the screenshot did not go in"
appstreamcli validate --pedantic --no-net "$WORK/org.example.dbfview.metainfo.xml" ||
    fail "appstreamcli rejected the metainfo with a screenshot"
echo "metainfo: passed"
