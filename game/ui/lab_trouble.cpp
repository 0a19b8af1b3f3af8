/*
 * Turns a trial's totals into three lines of text, dividing the alert and loss totals by the
 * number of services and leaving out actions that had no idle alerts.
 */
#include "game/ui/lab_trouble.h"

#include "game/common/text_format.h"
#include "game/common/win_targets.h"
#include "game/rules/actions.h"

#include <cmath>

namespace {

// As many causes as the editor's and the results' loss lines name.
constexpr int kLossesShown = 3;

// A trial with no services gives 0 instead of a division by zero; 65 walkouts over 10 services
// give 6.5.
double per(double total, int services) { return services > 0 ? total / services : 0.0; }

std::string idle_line(const EvaluationSummary& s) {
    std::string text;
    for (TaskType action : all_actions()) {
        const int n = s.idle_alerts[static_cast<std::size_t>(action)];
        if (n == 0) continue;
        const ActionInfo& info = action_info(action);
        // The first entry brings its own leading space because the heading ends at the colon.
        text += (text.empty() ? " " : ", ") + std::string(role_name(info.role)) + " " + info.label +
                " " + strfmt("%.1f", per(n, s.services));
    }
    return "Idle alerts per service:" + (text.empty() ? std::string(" none") : text);
}

std::string losses_line(const EvaluationSummary& s) {
    std::string text;
    for (LossCause cause : s.lost_points.biggest(kLossesShown)) {
        const Loss& loss = s.lost_points.causes[static_cast<std::size_t>(cause)];
        // Rounded after the division, not before: 5524 points over 10 services is 552.4, shown as
        // 552.
        const int points = static_cast<int>(std::lround(per(loss.points, s.services)));
        text += (text.empty() ? "" : ", ") + std::string(loss_label(cause)) + " " +
                strfmt("%.1f", per(loss.count, s.services)) + " (-" +
                win_targets::points_text(points) + " points)";
    }
    return "Lost most per service: " + (text.empty() ? std::string("none") : text);
}

}  // namespace

std::vector<std::string> lab_trouble_lines(const EvaluationSummary& s) {
    return {strfmt("Per service: served %.1f . walkouts %.1f", s.mean_served, s.mean_walkouts),
            idle_line(s), losses_line(s)};
}
