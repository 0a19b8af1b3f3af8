#include "game/service/scoring.h"

// Placeholder bodies; scoring is being written.

const char* stage_name(Stage) { return ""; }
float stage_target(Stage) { return 0.f; }
namespace Scoring {
float on_target_fraction(const StageTimes&) { return 0.f; }
float mood_for(const VisitRecord&) { return 0.f; }
float max_tip_rate(GuestType) { return 0.f; }
float tip_for(const VisitRecord&) { return 0.f; }
ScoreSummary compute(const std::vector<VisitRecord>&) { return {}; }
}  // namespace Scoring
