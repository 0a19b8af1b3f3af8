#pragma once

// The smallest character size of any text a player reads, in units of the 1080-tall view. A
// 1280 x 720 window shows the view at two thirds, so 18 units are 12 pixels there: the least
// that reads at arm's length.
constexpr unsigned kLeastTextSize = 18;
