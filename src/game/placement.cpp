#include "game/placement.h"

#include "platform/random_source.h"

#include <algorithm>
#include <numeric>

namespace HotaruPlacement {

bool overlaps(QPoint a, QPoint b) {
    return b.x() - Width <= a.x() && a.x() <= b.x() + Width && b.y() - Height <= a.y() &&
           a.y() <= b.y() + Height;
}

int gridCapacity(int xRange, int yRange) {
    if (xRange <= 0 || yRange <= 0) return 0;
    return ((xRange - 1) / CellWidth + 1) * ((yRange - 1) / CellHeight + 1);
}

namespace {

bool tryRandomLayout(int count, int xRange, int yRange, RandomSource& random, std::vector<QPoint>& places) {
    places.clear();
    for (int j = 0; j < count; ++j) {
        bool free = false;
        QPoint p;
        for (int draw = 0; draw < MaxDraws && !free; ++draw) {
            // x is drawn before y; the order of function arguments is unspecified.
            const int x = random.Random(xRange);
            const int y = random.Random(yRange);
            p = QPoint(x, y);
            free = std::none_of(places.begin(), places.end(), [p](QPoint q) { return overlaps(p, q); });
        }
        if (!free) return false;
        places.push_back(p);
    }
    return true;
}

// Distinct random cells, the whole grid shifted by a random amount within the area's slack.
void gridLayout(int count, int xRange, int yRange, RandomSource& random, std::vector<QPoint>& places) {
    const int columns = (xRange - 1) / CellWidth + 1;
    const int rows = (yRange - 1) / CellHeight + 1;
    const int cells = columns * rows;
    const int shiftX = random.Random(xRange - (columns - 1) * CellWidth);
    const int shiftY = random.Random(yRange - (rows - 1) * CellHeight);
    std::vector<int> order(cells);
    std::iota(order.begin(), order.end(), 0);
    places.clear();
    for (int j = 0; j < count; ++j) {
        // A partial shuffle: cell j swaps with a random one not yet taken. Beyond the grid's
        // capacity (never in the game's window) cells are used again.
        const int k = j % cells;
        if (k == j) std::swap(order[k], order[k + random.Random(cells - k)]);
        places.emplace_back(shiftX + order[k] % columns * CellWidth,
                            shiftY + order[k] / columns * CellHeight);
    }
}

} // namespace

Result place(int count, int xRange, int yRange, RandomSource& random) {
    Result r;
    if (count <= 0) return r;
    r.places.reserve(count);
    for (int layout = 0; layout < MaxLayouts; ++layout) {
        if (tryRandomLayout(count, xRange, yRange, random, r.places)) return r;
        ++r.restarts;
    }
    r.grid = true;
    gridLayout(count, xRange, yRange, random, r.places);
    return r;
}

} // namespace HotaruPlacement
