#pragma once

#include <array>
#include <streambuf>
#include <string>

// Standard output carries the scripted modes' results: output that was lost must not pass for
// success.

// False when the process was started with its standard output closed. The descriptor is then
// taken by an empty sink, so no file the game opens later lands in its place and receives what
// was meant for standard output.
bool standard_output_open();

// Flushes standard output; "" when everything written so far has gone out, else what went wrong
// ("cannot write to standard output (No space left on device)", without the reason when an
// earlier write failed).
std::string standard_output_problem();

// Standard output for the length of a scripted run, written straight to the descriptor. A
// stream that fails keeps only its bad state; the system's reason is gone by the time the run
// asks, so this keeps the reason of the first write that failed. Installed into std::cout on
// construction and taken out again on destruction.
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer();
    ~StandardOutputBuffer() override;
    StandardOutputBuffer(const StandardOutputBuffer&) = delete;
    StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;

    // Flushes; "" when everything written so far has gone out, else "cannot write to standard
    // output (No space left on device)".
    std::string problem();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    static constexpr std::size_t kSize = 4096;
    std::array<char, kSize> buffer_{};
    std::streambuf* replaced_ = nullptr;
    int error_ = 0;  // errno of the first failed write, 0 while none failed
};
