// Speed of the grid searches on the shipped restaurant map: staff rank tasks by flow-field
// distance on every decision and search a path for every walk.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/astar.h"
#include "engine/flow_field.h"
#include "engine/level_system.h"
#include "game/floor/restaurant.h"
#include "tests/support/todays_plan.h"

namespace {

void load_map() {
    static bool s_loaded = false;
    if (s_loaded) return;
    LevelSystem::load_level(TAVOLUNE_MAP_PATH, 60.f);
    s_loaded = true;
}

// Corner to corner across the whole floor: the entrance's top-left to the reset corner.
const sf::Vector2i kFarStart{2, 1};
const sf::Vector2i kFarGoal{29, 15};

void BM_PathFindFarCorners(benchmark::State& state) {
    load_map();
    for (auto _ : state) {
        auto path = a_star::path_find(kFarStart, kFarGoal);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_PathFindFarCorners);

// The longest walk a staff member makes: from the door round to behind the bar.
void BM_PathFindDoorToBarWork(benchmark::State& state) {
    load_map();
    for (auto _ : state) {
        auto path = a_star::path_find(todays_plan().door, todays_plan().bar_work);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_PathFindDoorToBarWork);

// A cached look-up, cycling over every cell so the reads are not all one cache line.
void BM_FlowFieldDistance(benchmark::State& state) {
    load_map();
    flow_field::clear();
    std::vector<sf::Vector2i> cells;
    for (int y = 0; y < LevelSystem::get_height(); ++y) {
        for (int x = 0; x < LevelSystem::get_width(); ++x) cells.emplace_back(x, y);
    }
    flow_field::distance(cells.front(), kFarGoal);  // build the field outside the timing
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(flow_field::distance(cells[i], kFarGoal));
        i = (i + 1) % cells.size();
    }
}
BENCHMARK(BM_FlowFieldDistance);

// The first look-up for a goal pays for one Dijkstra pass over the grid.
void BM_FlowFieldBuild(benchmark::State& state) {
    load_map();
    for (auto _ : state) {
        flow_field::clear();
        benchmark::DoNotOptimize(flow_field::distance(kFarStart, kFarGoal));
    }
}
BENCHMARK(BM_FlowFieldBuild);

}  // namespace

BENCHMARK_MAIN();
