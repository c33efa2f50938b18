#!/usr/bin/env bash
# Instructions the real window spends per frame (the animation tick, painting and handing the
# frame to the display), counted by callgrind under a private Xvfb. Unlike CPU time, the count
# hardly moves with the machine's load: it tells a change of a few percent from noise.
# Usage: scripts/bench-frame-instructions.sh [BUILD_DIR] [OTHER_BUILD_DIR]
#   Runs the floor (the bare window of hirari_barerepaintwindow painting a full-window picture
#   60 times a second; only its painting is counted), then the title screen and stage 2 with a
#   24-letter question for 20 seconds each, in each build in turn; then the floor and both
#   scenes again at display scale 2 (QT_SCALE_FACTOR=2: four times the pixels); needs valgrind.
#   The flights are random, so two runs of one build differ by a percent or two.
set -euo pipefail
builds=("${1:-build}")
[[ -n ${2:-} ]] && builds+=("$2")
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
for b in "${builds[@]}"; do
    [[ -x $b/hirari_framebench ]] || { echo "build $b/hirari_framebench first" >&2; exit 1; }
done
[[ -x ${builds[0]}/hirari_barerepaintwindow ]] || { echo "build ${builds[0]}/hirari_barerepaintwindow first" >&2; exit 1; }

source "$(dirname "$0")/private-xvfb.sh"
private_xvfb 1600x1280x24 # room for the window at twice its size

seconds=20
per_frame() { # label, scene, callgrind output, the program's line, scale
    local fps total label=$1
    [[ $5 == 1 ]] || label="$1: scale $5"
    fps=$(sed -n 's/.*: \([0-9.]*\) fps.*/\1/p' <<<"$4")
    total=$(callgrind_annotate "$3" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    # Counted from the start, warm-up second included.
    awk -v b="$label" -v s="$2" -v t="$total" -v f="$fps" -v sec="$seconds" \
        'BEGIN { printf "%-36s %-8s %.2f million instructions per frame (%.1f fps under callgrind)\n", b ":", s, t / (f * (sec + 1)) / 1e6, f }'
    rm -f "$3"
}
out="$bench_home/callgrind.out"
for scale in 1 2; do
    # The floor: a bare window painting one full-window picture per frame.
    line=$(QT_SCALE_FACTOR=$scale valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='QWidgetRepaintManager::paintAndFlush()' \
        "${builds[0]}/hirari_barerepaintwindow" "$seconds" 2>/dev/null)
    per_frame floor repaint "$out" "$line" "$scale"
    for scene in title stage2; do
        for b in "${builds[@]}"; do
            line=$(QT_SCALE_FACTOR=$scale valgrind --tool=callgrind --callgrind-out-file="$out" \
                --toggle-collect='QWidgetRepaintManager::paintAndFlush()' --toggle-collect='AnimationClock::tick()' \
                "$b/hirari_framebench" "$scene" "$seconds" 2>/dev/null)
            per_frame "$b" "$scene" "$out" "$line" "$scale"
        done
    done
done
