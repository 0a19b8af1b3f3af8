#pragma once

#include <iosfwd>

// The other side of `EvaluationRun`: the game's executable started with this hidden first
// argument plays the services its parent asks for and sends back their outcomes.
constexpr const char* kEvaluationWorkerSwitch = "--evaluation-worker";

bool is_evaluation_worker(int argc, char** argv);

// Reads the job and then seed after seed from `in`, one outcome line per seed on `out`, until
// the parent says "end" or goes away; returns the process's exit code.
int run_evaluation_worker(std::istream& in, std::ostream& out);
