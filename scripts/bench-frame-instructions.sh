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
#   Last, per second rather than per frame (a still stage paints twice a second), a moving stage 1
#   and the same question on a still stage, each with its question waiting; the half-second tick
#   of the play counts too. HIRARI_BENCH_ONLY=still runs only these.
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
per_second() { # label, callgrind output, the program's line
    local total fps
    total=$(callgrind_annotate "$2" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
    fps=$(sed -n 's/.*: \([0-9.]*\) fps.*/\1/p' <<<"$3")
    awk -v b="$1" -v t="$total" -v f="$fps" -v sec="$seconds" \
        'BEGIN { printf "%-44s %.2f million instructions per second (%.1f fps under callgrind)\n", b ":", t / (sec + 1) / 1e6, f }'
    rm -f "$2"
}
waiting_stages() {
    for scene in stage1 still; do
        for b in "${builds[@]}"; do
            line=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
                --toggle-collect='QWidgetRepaintManager::paintAndFlush()' --toggle-collect='AnimationClock::tick()' \
                --toggle-collect='TForm1::Timer1Timer()' \
                "$b/hirari_framebench" "$scene" "$seconds" 2>/dev/null)
            per_second "$b $scene, a question waiting" "$out" "$line"
        done
    done
}
if [[ ${HIRARI_BENCH_ONLY:-} == still ]]; then
    waiting_stages
    exit 0
fi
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
waiting_stages
