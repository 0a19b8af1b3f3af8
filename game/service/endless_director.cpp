#include "game/service/endless_director.h"

// Placeholder bodies; the director is being written.

EndlessDirector::EndlessDirector(ServiceScene& scene) : scene(scene) {}
void EndlessDirector::set_rush(int r) { rush = r; }
EndlessDirector::GroupPick EndlessDirector::pick_group() { return {2, GuestType::Normal}; }
void EndlessDirector::update(float) {}
void EndlessDirector::finish(bool w, const std::string& r) {
    finished = true;
    won = w;
    reason = r;
}
void EndlessDirector::check_end() {}
