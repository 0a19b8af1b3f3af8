// How fast each shipped restaurant plays with nobody at the window: simulated seconds per
// processor second over whole headless services, with the good rules and a score no service
// reaches, so every restaurant is timed through the same stretch of rushes. A timed driver that
// prints one line per restaurant; run it from the build folder.

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/log.h"
#include "game/restaurants/restaurant_catalogue.h"
#include "game/rules/rule_book.h"
#include "game/rules/startup_rules.h"
#include "game/service/service.h"

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr int kUnreachableScore = 1000000;
// Rushes 1 to 5, the last at the peak pace.
constexpr float kServiceSeconds = 600.f;
constexpr std::uint32_t kSeeds = 5;

struct Speed {
    double simulated = 0;
    double processor = 0;
};

Speed time_restaurant(const std::shared_ptr<const RestaurantDef>& def) {
    Speed speed;
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed) {
        Service service(headless_config(seed, kUnreachableScore, RuleBook::current(), kStep, def));
        service.start();
        const std::clock_t start = std::clock();
        service.play_to_end(kServiceSeconds);
        speed.processor += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        speed.simulated += service.floor().time;
    }
    return speed;
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: bench_restaurant_speed\n");
        return 2;
    }
    Log::set_console_info(false);
    install_rule_preset("good");
    const RestaurantCatalogue catalogue = load_catalogue(kShippedRestaurantsRoot, "");
    for (const RefusedRestaurant& r : catalogue.refused)
        std::fprintf(stderr, "refused: %s\n", r.message.c_str());
    std::printf("%-20s %12s %12s %14s\n", "restaurant", "simulated s", "processor s",
                "sim s / cpu s");
    for (const auto& def : catalogue.restaurants) {
        std::fprintf(stderr, "timing %s (%u services)...\n", def->id.c_str(), kSeeds);
        const Speed s = time_restaurant(def);
        std::printf("%-20s %12.1f %12.3f %14.0f\n", def->id.c_str(), s.simulated, s.processor,
                    s.processor > 0 ? s.simulated / s.processor : 0.0);
    }
    return 0;
}
