#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The frame times of a recording packed small: each frame as whole microseconds (what the frame
// clock measures), a repeat of the one before, or the exact bits of any other float, compressed
// with zlib and written in Z85 so they sit in a JSON string. They read back bit for bit. Ten
// minutes at 144 frames a second, scattered over a millisecond, take about 140 KB.
std::string pack_frame_times(const std::vector<float>& frames);

// Reads packed frame times. False, with `problem` saying what is wrong, when the text is damaged,
// holds more than `max_frames` frames (checked while it is unpacked, so a small damaged text
// cannot fill memory) or a frame longer than the frame loop lets one be.
bool unpack_frame_times(const std::string& text, std::size_t max_frames, std::vector<float>& out,
                        std::string& problem);
