#pragma once

#include <string>

#include "game/coach/coach_search.h"

// The line under the coach's title: what the search played, and what happens next. With
// nothing `offered` there is no Apply, so the line does not speak of one.
std::string coach_search_line(const CoachReport& report, const CoachSettings& settings,
                              bool offered);
