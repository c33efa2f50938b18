#pragma once
#include <QPoint>
#include <vector>

class RandomSource;

// Scatters the letter fireflies of a question over the flight area so that no two touch or
// overlap. Each firefly draws x = Random(xRange), then y = Random(yRange), and draws again while
// it overlaps an earlier one. Long readings can leave almost no free place, so the work is
// bounded: a firefly that finds none after MaxDraws draws starts the layout over, and after
// MaxLayouts such starts the letters go to random cells of a grid whose cells never touch. Any
// count up to the grid's capacity (56 in the game's flight area) is placed in bounded time.
namespace HotaruPlacement {

constexpr int Width = 50;
constexpr int Height = 100;
constexpr int MaxDraws = 200;
constexpr int MaxLayouts = 2;
// One pixel more than a firefly each way, so neighbouring cells never touch.
constexpr int CellWidth = Width + 1;
constexpr int CellHeight = Height + 1;

struct Result {
    std::vector<QPoint> places; // one per firefly, in order
    int restarts = 0;           // layouts abandoned
    bool grid = false;          // the grid took over
};

// True when two fireflies at a and b touch or overlap.
bool overlaps(QPoint a, QPoint b);

// Places of the grid in the flight area, row by row.
int gridCapacity(int xRange, int yRange);

Result place(int count, int xRange, int yRange, RandomSource& random);

} // namespace HotaruPlacement
