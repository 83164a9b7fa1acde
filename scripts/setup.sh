#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present, and refreshes the package lists only when one is missing.
# "setup.sh viewer" installs only what configuring the tree and building the
# viewer need, so that the first window does not wait for the test tools.
# Usage: scripts/setup.sh [viewer]
set -euo pipefail

# Configuring the tree needs GoogleTest, Qt's linguist tools and Python for
# the tests it registers, even when only the viewer is built.
packages=(
    g++ cmake ninja-build pkg-config dpkg-dev
    libgtest-dev libgmock-dev
    qt6-base-dev libgl-dev libuchardet-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-dejavu-core python3
    # The glyphs of Chinese, Japanese, Korean and Thai tables, which the
    # package recommends.
    fonts-wqy-microhei fonts-tlwg-loma-otf
    # The export writers' libraries.
    libxlsxwriter-dev libsqlite3-dev
)
if [ "${1:-}" != viewer ]; then
    # lld links the test programs, which skip the program's link-time optimisation.
    packages+=(
        xvfb xauth xdotool xclip imagemagick x11-utils
        clang libclang-rt-14-dev clang-format-14 cmake-format lld
        fakeroot file binutils lintian desktop-file-utils appstream strace
        # The exports read back by their own readers.
        python3-openpyxl postgresql
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
