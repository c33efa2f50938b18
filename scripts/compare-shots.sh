#!/usr/bin/env bash
# What the player sees, in two builds: the seeded shots of hirari_framebench (the title, a posed
# question in stages 1 and 2, a judged answer) at display scales 1 and 2, compared pixel for
# pixel under a private Xvfb. Prints for each pair how many pixels differ and the largest
# difference in any channel (0 to 255), and keeps the pictures in OUT_DIR (BUILD_DIR/shots unless given) to be looked at.
# Usage: scripts/compare-shots.sh BUILD_DIR OTHER_BUILD_DIR [OUT_DIR]
set -euo pipefail
new=${1:?build folder}; old=${2:?other build folder}; out=${3:-$new/shots}
for b in "$new" "$old"; do
    [[ -x $b/hirari_framebench ]] || { echo "build $b/hirari_framebench first" >&2; exit 1; }
done
command -v compare >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
mkdir -p "$out"

source "$(dirname "$0")/private-xvfb.sh"
private_xvfb 1600x1280x24 # room for the window at twice its size

for scale in 1 2; do
    for scene in title stage1 stage2 judged; do
        a="$out/$scene-$scale-new.png" b="$out/$scene-$scale-old.png"
        QT_SCALE_FACTOR=$scale "$new/hirari_framebench" shot "$scene" "$a" 2>/dev/null
        QT_SCALE_FACTOR=$scale "$old/hirari_framebench" shot "$scene" "$b" 2>/dev/null
        # compare exits 1 when the pictures differ; the count is what matters here.
        differing=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
        largest=$(convert "$a" "$b" -compose difference -composite -depth 8 -format '%[fx:round(255*maxima)]' info:)
        printf '%-7s scale %s: %s of %s pixels differ, largest channel difference %s\n' "$scene" "$scale" \
            "$differing" "$(identify -format '%[fx:w*h]' "$a")" "$largest"
    done
done
