#include "game/service/points.h"

// Placeholder bodies; the points are being written.

const char* PointsTracker::source_label(Source) { return ""; }
void PointsTracker::add(Source, int) {}
void PointsTracker::rep(int) {}
float PointsTracker::speed_factor(const StageTimes&) { return 0.f; }
void PointsTracker::on_group_left(const VisitRecord&, ServiceScene&, sf::Vector2<float>) {}
