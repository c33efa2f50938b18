#!/usr/bin/env bash
# Starts the built game under a private Xvfb display and saves a screenshot of its window.
# Usage: scripts/screenshot.sh BUILD_DIR OUT.png [SECONDS]
set -euo pipefail
build=${1:?build folder}; out=${2:?output png}; wait=${3:-2}
disp=":$((RANDOM % 500 + 100))"
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xpid=$!
trap 'kill $gpid $xpid 2>/dev/null || true' EXIT
sleep 0.5
home=$(mktemp -d)
DISPLAY=$disp HOME=$home "$build/hirari-mojidama" >/dev/null 2>&1 &
gpid=$!
sleep "$wait"
wid=$(DISPLAY=$disp xdotool search --onlyvisible --name 'ひらり文字玉2' | head -1)
DISPLAY=$disp xwd -silent -id "$wid" | convert xwd:- "$out"
