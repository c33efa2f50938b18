#!/usr/bin/env bash
# Frame cost, start-up and memory of the real window under a private Xvfb (kept from resetting
# between the programs it starts, which would delay the next one's connection).
# Usage: scripts/bench-frames.sh [BUILD_DIR] [SECONDS] [START_RUNS]
#   Runs the title screen, stage 2 with a 24-letter question, and a 5-letter question that
#   leaves 19 fireflies flying hidden, for SECONDS each (20 by default), and prints frames per
#   second, CPU time as a percentage of one core and resident memory. Then starts the game and
#   a bare Qt window START_RUNS times each (15 by default), alternately, and prints the median
#   time to the first painted frame, their ratio, and where the game's time goes.
#   SCALES="1 2" runs each scene at each display scale (QT_SCALE_FACTOR) in turn, side by side,
#   on a screen large enough for the window at twice its size; START_RUNS 0 skips the start-up.
# The figures move with the load of the machine: compare runs made side by side.
set -euo pipefail
build=${1:-build}; seconds=${2:-20}; runs=${3:-15}
scales=${SCALES:-1}
screen=1024x768x24
[[ $scales == 1 ]] || screen=1600x1280x24
bench="$build/hirari_framebench"; bare="$build/hirari_barewindow"
[[ -x $bench && -x $bare ]] || { echo "build $bench and $bare first" >&2; exit 1; }

exec 3< <(Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xpid <&3
read -r num <&3
home=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null || true; rm -rf "$home"' EXIT
export DISPLAY=":$num" HOME="$home" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$home/.config"
unset WAYLAND_DISPLAY

for scene in title stage2 stage2-hidden; do
    for scale in $scales; do
        [[ $scales == 1 ]] || printf 'scale %s: ' "$scale"
        QT_SCALE_FACTOR=$scale "$bench" "$scene" "$seconds" 2>/dev/null
    done
done
((runs > 0)) || exit 0

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
plain=(); game=()
for ((i = 0; i < runs; i++)); do
    plain+=("$(HIRARI_T0=$EPOCHREALTIME "$bare" 2>/dev/null | awk '{print $2}')")
    game+=("$(HIRARI_T0=$EPOCHREALTIME "$bench" first-paint 2>/dev/null | tr -d '(),' | awk '{print $2, $5, $7, $10, $14}')")
done
p=$(printf '%s\n' "${plain[@]}" | median)
g=$(printf '%s\n' "${game[@]}" | awk '{print $1}' | median)
parts=""
for c in 2 3 4 5; do parts+=" $(printf '%s\n' "${game[@]}" | awk -v c=$c '{print $c}' | median)"; done
awk -v g="$g" -v p="$p" -v n="$runs" -v parts="$parts" 'BEGIN {
    split(parts, q, " ")
    printf "start-up to first painted frame (median of %d): game %.1f ms, bare Qt window %.1f ms, ratio %.2f\n", n, g, p, g / p
    printf "  game: program loaded %.1f, application %.1f, window built %.1f, shown and painted %.1f ms\n", q[1], q[2], q[3], q[4] }'
