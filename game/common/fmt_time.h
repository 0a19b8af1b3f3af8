#pragma once

#include <string>

// Whole seconds as "mm:ss" (312.5 gives "05:12", an hour "60:00"); negative times show 00:00.
std::string fmt_time(float seconds);
