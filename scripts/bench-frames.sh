#!/usr/bin/env bash
# Frame cost, start-up and memory of the real window under a private Xvfb (private-xvfb.sh).
# Usage: scripts/bench-frames.sh [BUILD_DIR] [SECONDS] [START_RUNS] [OTHER_BUILD_DIR]
#   Runs the title screen, stage 2 with a 24-letter question, a 5-letter question that leaves
#   19 fireflies flying hidden, and stage 2 with a new question every second (memory after
#   many questions), for SECONDS each (20 by default), and prints frames per
#   second, CPU time as a percentage of one core and resident memory. Then starts the game, a
#   bare Qt window and a bare window showing one Japanese label in the game's font START_RUNS
#   times each (15 by default), in turn, and prints the median time to the first painted
#   frame, the game's ratio to both bare windows, and where the game's time goes.
#   The scenes are preceded by the floor: a bare window painting one full-window picture 60
#   times a second, which no window showing 60 frames a second here can go below.
#   With OTHER_BUILD_DIR (say, a build of the previous version), every measure is also taken of
#   that build's game, alternating with this one's, so that both see the same load; the bare
#   windows are this build's.
#   ROUNDS=N runs each scene N times for each program (in turn with any other build's), as
#   the CPU share of a short run moves by a third on a busy machine, and prints the medians.
#   SCALES="1 2" runs each scene at each display scale (QT_SCALE_FACTOR) in turn, side by side,
#   on a screen large enough for the window at twice its size; START_RUNS 0 skips the start-up.
# The figures move with the load of the machine: compare runs made side by side.
set -euo pipefail
build=${1:-build}; seconds=${2:-20}; runs=${3:-15}; other=${4:-}
scales=${SCALES:-1}
rounds=${ROUNDS:-1}
screen=1024x768x24
[[ $scales == 1 ]] || screen=1600x1280x24
bare="$build/hirari_barewindow"; label="$build/hirari_barelabelwindow"
builds=("$build"); [[ -n $other ]] && builds+=("$other")
for b in "${builds[@]}"; do
    [[ -x $b/hirari_framebench ]] || { echo "build $b/hirari_framebench first" >&2; exit 1; }
done
floor="$build/hirari_barerepaintwindow"
[[ -x $bare && -x $label && -x $floor ]] || { echo "build $bare, $label and $floor first" >&2; exit 1; }

source "$(dirname "$0")/private-xvfb.sh"
private_xvfb "$screen"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# A scene for each of the programs named, ROUNDS times, the programs in turn so that all see
# the same load; every run's line, then the medians of CPU share and resident memory for each
# program when there are several rounds.
label() { # build, scale
    if [[ $scales == 1 ]]; then printf '%s:' "$1"; else printf '%s: scale %s:' "$1" "$2"; fi
}
measure() { # scene (empty for the floor), scale, builds...
    local scene=$1 scale=$2 b line r
    shift 2
    local -A cpu=() rss=()
    for ((r = 0; r < rounds; r++)); do
        for b in "$@"; do
            if [[ -z $scene ]]; then
                line=$(QT_SCALE_FACTOR=$scale "$floor" "$seconds" 2>/dev/null)
            else
                line=$(QT_SCALE_FACTOR=$scale "$b/hirari_framebench" "$scene" "$seconds" 2>/dev/null)
            fi
            printf '%-40s %s\n' "$(label "$b" "$scale")" "$line"
            cpu[$b]+="$(sed -n 's/.*CPU \([0-9.]*\) %.*/\1/p' <<<"$line") "
            rss[$b]+="$(sed -n 's/.*RSS \([0-9.]*\) MB.*/\1/p' <<<"$line") "
        done
    done
    ((rounds > 1)) || return 0
    for b in "$@"; do
        printf '%-40s median CPU %s %% of one core, RSS %s MB\n' "$(label "$b" "$scale")" \
            "$(tr ' ' '\n' <<<"${cpu[$b]}" | grep . | median)" "$(tr ' ' '\n' <<<"${rss[$b]}" | grep . | median)"
    done
}
for scale in $scales; do
    measure "" "$scale" floor
done
for scene in title stage2 stage2-hidden stage2-skipping; do
    for scale in $scales; do
        measure "$scene" "$scale" "${builds[@]}"
    done
done
((runs > 0)) || exit 0

plain=(); japanese=(); declare -A game
for ((i = 0; i < runs; i++)); do
    plain+=("$(HIRARI_T0=$EPOCHREALTIME "$bare" 2>/dev/null | awk '{print $2}')")
    japanese+=("$(HIRARI_T0=$EPOCHREALTIME "$label" 2>/dev/null | awk '{print $2}')")
    for k in "${!builds[@]}"; do
        game[$k]+="$(HIRARI_T0=$EPOCHREALTIME "${builds[$k]}/hirari_framebench" first-paint 2>/dev/null |
            tr -d '(),' | awk '{print $2, $5, $7, $10, $14}')"$'\n'
    done
done
p=$(printf '%s\n' "${plain[@]}" | median)
j=$(printf '%s\n' "${japanese[@]}" | median)
printf 'start-up to first painted frame (median of %d): bare Qt window %.1f ms, bare Japanese label %.1f ms\n' \
    "$runs" "$p" "$j"
for k in "${!builds[@]}"; do
    rows=$(printf '%s' "${game[$k]}" | grep -v '^$')
    g=$(awk '{print $1}' <<<"$rows" | median)
    parts=""
    for c in 2 3 4 5; do parts+=" $(awk -v c=$c '{print $c}' <<<"$rows" | median)"; done
    awk -v b="${builds[$k]}" -v g="$g" -v p="$p" -v j="$j" -v parts="$parts" 'BEGIN {
        split(parts, q, " ")
        printf "  %s: game %.1f ms, ratio %.2f to the bare window, %.2f to the Japanese label\n", b, g, g / p, g / j
        printf "    program loaded %.1f, application %.1f, window built %.1f, shown and painted %.1f ms\n", q[1], q[2], q[3], q[4] }'
done
