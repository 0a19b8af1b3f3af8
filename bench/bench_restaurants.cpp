// Reading and checking each shipped restaurant: what the catalogue pays for every restaurant
// when the game starts. Run it from the build folder, where the resources are.
#include <benchmark/benchmark.h>

#include <string>

#include "game/restaurants/restaurant_catalogue.h"

namespace {

void BM_LoadRestaurant(benchmark::State& state, const std::string& folder, const std::string& id) {
    for (auto _ : state) {
        RestaurantLoad load = load_restaurant(folder, id, false);
        if (!load) state.SkipWithError(load.message.c_str());
        benchmark::DoNotOptimize(load.def.get());
    }
}

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        RestaurantCatalogue catalogue = load_catalogue(kShippedRestaurantsRoot, "");
        benchmark::DoNotOptimize(catalogue.restaurants.data());
    }
}
BENCHMARK(BM_LoadCatalogue);

}  // namespace

int main(int argc, char** argv) {
    for (const auto& def : load_catalogue(kShippedRestaurantsRoot, "").restaurants) {
        benchmark::RegisterBenchmark(("BM_LoadRestaurant/" + def->id).c_str(), BM_LoadRestaurant,
                                     def->folder, def->id);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
