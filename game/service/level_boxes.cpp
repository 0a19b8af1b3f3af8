/*
 * Turns the blocked tiles of a grid into wall boxes in pixels. Each row is cut into runs of
 * blocked tiles, runs with equal columns on successive rows are merged, and the resulting
 * rectangles are scaled by the tile size. Four border walls are added last, even for a grid with
 * no blocked tile.
 */
#include "game/service/level_boxes.h"

namespace {

struct Run {
    int x0, x1, y0, y1;
};

std::vector<Run> row_runs(int y, int width, const std::function<bool(sf::Vector2<int>)>& walkable) {
    std::vector<Run> runs;
    int x = 0;
    while (x < width) {
        if (walkable({x, y})) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && !walkable({x, y})) ++x;
        runs.push_back({start, x - 1, y, y});
    }
    return runs;
}

std::vector<Run> merged_runs(int width, int height,
                             const std::function<bool(sf::Vector2<int>)>& walkable) {
    // Rectangles that reach the previous row. One that finds no equal run on the current row stays
    // here and moves to finished.
    std::vector<Run> open;
    std::vector<Run> finished;
    for (int y = 0; y < height; ++y) {
        std::vector<Run> next;
        for (Run run : row_runs(y, width, walkable)) {
            for (auto it = open.begin(); it != open.end(); ++it) {
                if (it->x0 != run.x0 || it->x1 != run.x1) continue;
                // The run takes over the older top row and replaces that rectangle; the erase
                // invalidates the iterator, hence the break.
                run.y0 = it->y0;
                open.erase(it);
                break;
            }
            next.push_back(run);
        }
        finished.insert(finished.end(), open.begin(), open.end());
        open.swap(next);
    }
    finished.insert(finished.end(), open.begin(), open.end());
    return finished;
}

}  // namespace

std::vector<LevelBox> level_boxes(int width, int height,
                                  const std::function<bool(sf::Vector2<int>)>& walkable,
                                  float tile) {
    std::vector<LevelBox> boxes;
    for (const Run& r : merged_runs(width, height, walkable)) {
        // Both ends are inclusive, hence the +1: columns 2 to 4 on row 1 with 60 pixel tiles give
        // 180 by 60, centred at (210, 90).
        const sf::Vector2f size((r.x1 - r.x0 + 1) * tile, (r.y1 - r.y0 + 1) * tile);
        boxes.push_back({size, {tile * r.x0 + size.x / 2.f, tile * r.y0 + size.y / 2.f}});
    }
    const float w = width * tile;
    const float h = height * tile;
    const float half = tile / 2.f;
    boxes.push_back({{tile, h}, {-half, h / 2.f}});
    boxes.push_back({{tile, h}, {w + half, h / 2.f}});
    boxes.push_back({{w, tile}, {w / 2.f, -half}});
    boxes.push_back({{w, tile}, {w / 2.f, h + half}});
    return boxes;
}
