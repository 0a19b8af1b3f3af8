/*
 * Plays an evaluation's services in child processes and gathers their outcomes. `start` launches
 * the workers and sends each the job and a first seed; `poll` then reads their lines, stores
 * outcomes and answers each with another seed or the end line. Results come in through `poll`
 * alone, so the caller repeats it until it returns false. `state_` and `outcomes_` share one index
 * per service, and `next_` marks the first not yet handed out. A worker that fails or falls silent
 * is removed and the seeds it held become Lost.
 */
#include "game/evaluation/evaluation_workers.h"

#include <algorithm>
#include <cstdio>

#include "game/evaluation/evaluation_worker.h"

namespace protocol = evaluation_protocol;

namespace {

constexpr double kSilenceFloorSeconds = 60.0;
constexpr double kSilencePerFrameSeconds = 0.001;

}  // namespace

double EvaluationRun::silence_limit(const EvaluationJob& job) {
    if (job.silence_limit > 0.0) return job.silence_limit;
    // A maximum of 600 s at a step of 0.5 s makes 1200 frames, hence 60 + 1.2 = 61.2 s. A step of
    // 0 or less counts no frames and leaves the 60 s floor.
    const double frames =
        job.step > 0.f ? static_cast<double>(job.max_time) / static_cast<double>(job.step) : 0.0;
    return kSilenceFloorSeconds + frames * kSilencePerFrameSeconds;
}

bool EvaluationRun::start(const EvaluationJob& job, int jobs, const std::filesystem::path& exe) {
    // Workers of an earlier run must be gone before the state they report into is reset.
    cancel();
    job_ = job;
    silence_limit_ = silence_limit(job);
    state_.assign(static_cast<std::size_t>(std::max(job.services, 0)), Seed::Waiting);
    outcomes_.assign(state_.size(), std::nullopt);
    failures_.clear();
    workers_.clear();
    next_ = 0;
    done_ = 0;
    running_ = true;
    // total() reads `state_`, so this must follow the assignment above. Eight jobs for 3 services
    // start 3 workers; 0 jobs still start one.
    const int count = std::min(std::max(jobs, 1), std::max(total(), 1));
    const std::string job_text = protocol::job_text(job);
    for (int i = 0; i < count; ++i) {
        Worker w;
        std::string error;
        if (!platform::start_child(exe, {kEvaluationWorkerSwitch}, w.process, error)) {
            failures_.push_back("could not start a worker: " + error);
            continue;
        }
        workers_.push_back(std::move(w));
    }
    // A worker that dies on its first lines is noticed by the next poll like any other.
    for (Worker& w : workers_) {
        // Silence is counted from here; a time left at its default would make the worker look
        // silent for far too long at the first poll.
        w.last_news = std::chrono::steady_clock::now();
        // The job goes before the first seed, because the worker reads job lines until "go" and
        // would reject a seed line among them.
        platform::send_text(w.process.channel, job_text);
        hand_out(w);
    }
    if (workers_.empty()) {
        lose_unplayed();
        running_ = false;
        return false;
    }
    return true;
}

// Gives one seed per call: once from `start`, then once per outcome. With 3 services and 2
// workers, indices 0 and 1 go out at once, whoever answers first gets 2, and the next to answer is
// told to end.
void EvaluationRun::hand_out(Worker& w) {
    if (next_ < total()) {
        // Noted whatever becomes of the send, so a seed sent to a worker already dead is marked
        // Lost when its end is noticed.
        w.playing.push_back(next_);
        platform::send_text(w.process.channel, protocol::seed_text(next_));
        ++next_;
    } else if (!w.told_to_end) {
        w.told_to_end = true;
        platform::send_text(w.process.channel, std::string(protocol::kEndLine) + "\n");
    }
}

// Reads the complete lines in the worker's inbox; false when one makes no sense.
bool EvaluationRun::take_lines(Worker& w) {
    std::size_t eol = 0;
    // Text after the last line break stays in the inbox until a later read completes it.
    while ((eol = w.inbox.find('\n')) != std::string::npos) {
        const std::string line = w.inbox.substr(0, eol);
        w.inbox.erase(0, eol + 1);
        int index = -1;
        ServiceOutcome o;
        if (protocol::read_refusal_line(line, w.refusal)) return false;
        if (!protocol::read_outcome_line(line, index, o)) return false;
        const auto playing = std::find(w.playing.begin(), w.playing.end(), index);
        // An index this worker is not playing is refused. That keeps out-of-range numbers away
        // from the vectors below and stops a repeated answer from being counted twice in `done_`.
        if (playing == w.playing.end()) return false;
        w.playing.erase(playing);
        outcomes_[static_cast<std::size_t>(index)] = std::move(o);
        state_[static_cast<std::size_t>(index)] = Seed::Done;
        ++done_;
        hand_out(w);
    }
    return true;
}

void EvaluationRun::worker_ended(Worker& w, bool expected) {
    const platform::ChildEnd end =
        expected ? platform::reap_child(w.process) : platform::kill_child(w.process);
    // Every worker refuses the same job alike: the reason is told once, the seeds are named by
    // whoever reports the lost ones.
    if (!w.refusal.empty()) {
        for (int index : w.playing) state_[static_cast<std::size_t>(index)] = Seed::Lost;
        w.playing.clear();
        const std::string why = "a worker refused the job: " + w.refusal;
        // The comparison covers the whole sentence, so different reasons are each kept.
        if (std::find(failures_.begin(), failures_.end(), why) == failures_.end())
            failures_.push_back(why);
        return;
    }
    // A good end needs all three: it was expected, the process ended cleanly and no seed was left
    // open. A clean exit with a seed unanswered still loses that seed.
    if (expected && end.clean && w.playing.empty()) return;
    lose_seeds(w, "a worker ended unexpectedly (" + end.how + ")");
}

void EvaluationRun::lose_seeds(Worker& w, const std::string& why) {
    std::string seeds;
    for (int index : w.playing) {
        state_[static_cast<std::size_t>(index)] = Seed::Lost;
        // Failures name seeds, not indices: with a first seed of 100, index 4 is reported as 104.
        seeds += (seeds.empty() ? "" : ", ") + std::to_string(job_.first_seed + index);
    }
    failures_.push_back(why + (seeds.empty() ? "" : " while playing seed " + seeds));
    w.playing.clear();
}

// A worker that stopped or loops for ever would hold the run at its last seeds for good.
void EvaluationRun::end_silent_workers() {
    const auto now = std::chrono::steady_clock::now();
    for (auto w = workers_.begin(); w != workers_.end();) {
        const double silent = std::chrono::duration<double>(now - w->last_news).count();
        if (silent <= silence_limit_) {
            ++w;
            continue;
        }
        platform::kill_child(w->process);
        char why[96];
        std::snprintf(why, sizeof why, "a worker sent nothing for %g s and was ended",
                      silence_limit_);
        // A silent worker with no seed open is removed without a failure entry, since no result is
        // missing.
        if (!w->playing.empty()) lose_seeds(*w, why);
        w = workers_.erase(w);
    }
}

// With no worker left, the seeds never handed out cannot be played either.
void EvaluationRun::lose_unplayed() {
    // `next_` moves along to the total, so a second call finds nothing left to mark.
    for (; next_ < total(); ++next_) state_[static_cast<std::size_t>(next_)] = Seed::Lost;
}

bool EvaluationRun::poll(int timeout_ms) {
    if (!running_) return false;
    std::vector<int> channels;
    for (const Worker& w : workers_) channels.push_back(w.process.channel);
    for (int channel : platform::wait_readable(channels, timeout_ms)) {
        // Looked up afresh for each channel, because the erase below shifts the workers behind the
        // removed one.
        auto w = std::find_if(workers_.begin(), workers_.end(),
                              [&](const Worker& x) { return x.process.channel == channel; });
        const std::size_t before = w->inbox.size();
        const bool open = platform::receive_some(channel, w->inbox);
        // Noted before take_lines, which removes complete lines from the inbox and would spoil the
        // size comparison.
        if (w->inbox.size() != before) w->last_news = std::chrono::steady_clock::now();
        // Read even when the channel has closed, so outcomes that arrived just before the end
        // still count.
        const bool sound = take_lines(*w);
        if (!open || !sound) {
            // A worker whose channel is still open but whose lines make no sense is killed. A
            // closed channel is an expected end if the worker had been told to end and its last
            // lines were sound.
            worker_ended(*w, open ? false : w->told_to_end && sound);
            workers_.erase(w);
        }
    }
    // Runs after the reading, so news that has just arrived saves a worker from being ended.
    end_silent_workers();
    if (workers_.empty()) {
        lose_unplayed();
        running_ = false;
    }
    return running_;
}

// Outcomes already stored stay readable afterwards, and unfinished seeds keep their state instead
// of becoming Lost.
void EvaluationRun::cancel() {
    for (Worker& w : workers_) platform::kill_child(w.process);
    workers_.clear();
    running_ = false;
}

std::vector<ServiceOutcome> EvaluationRun::results() const {
    std::vector<ServiceOutcome> out;
    for (const auto& o : outcomes_) {
        // Lost and unfinished services are skipped, so a position in the result need not equal the
        // service's index.
        if (o) out.push_back(*o);
    }
    return out;
}

std::vector<std::uint32_t> EvaluationRun::lost_seeds() const {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < state_.size(); ++i) {
        if (state_[i] == Seed::Lost) out.push_back(job_.first_seed + static_cast<std::uint32_t>(i));
    }
    return out;
}
