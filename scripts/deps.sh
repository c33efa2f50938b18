#!/usr/bin/env bash
# The one list of Debian packages the game, its tests and its tools need.
# Installs only what is missing; asks for sudo when not root.
# With --game, only what building and playing the game needs.
set -euo pipefail

GAME_PACKAGES=(
  # build
  cmake g++ make pkg-config libfontconfig-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins qt6-translations-l10n
  libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Qt's Wayland platform plugin: a Wayland session without an X server
  qt6-wayland
  # the answer history: Qt SQL's SQLite driver, a plugin
  libqt6sql6-sqlite
  # speech, reading conversion, fonts
  libespeak-ng-dev espeak-ng-data libmecab-dev mecab-ipadic-utf8 fonts-noto-cjk
)
TEST_PACKAGES=(
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets (clang's libFuzzer)
  clang libclang-rt-14-dev
  # end-to-end tests in a real window
  xvfb xdotool python3-xlib x11-apps imagemagick
  # and in a Wayland session: a headless Weston, and its headers for the test's keyboard module
  weston libweston-10-dev
  # a private session bus for the desktop settings' tests
  dbus-daemon
  # Debian's checks of the package
  desktop-file-utils appstream lintian
  # the progress report's text and pages read back from the PDF
  poppler-utils
)
PACKAGES=("${GAME_PACKAGES[@]}")
if [ "${1:-}" != "--game" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "These packages are missing and this user is not root: ${missing[*]}" >&2
  echo "Ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
