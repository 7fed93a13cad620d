#pragma once
// Gathers the changes of one save into one batch. An editor's save is often several notices (a
// write, a second write, a move into place) and a designer's "save all" several files: the
// batch is handed on once no change has come for `quiet` seconds, so one save rebuilds once and
// never from a half-written file. A steady stream of changes still hands a batch on after
// `longest` seconds, so the picture cannot wait for ever.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ChangeDebounce {
public:
    using Clock = std::chrono::steady_clock;

    explicit ChangeDebounce(double quiet = 0.05, double longest = 0.4);

    // Adds `changes` seen at `now` (none is fine: nothing is added).
    void Note(const std::vector<std::string>& changes, Clock::time_point now);
    // The batch, once it has settled by `now`; none while it is empty or changes still come.
    std::optional<std::vector<std::string>> Settled(Clock::time_point now);
    bool Pending() const { return !_batch.empty(); }
    // When the first change of the pending batch came (the save that a rebuild answers).
    Clock::time_point FirstSeen() const { return _first; }

private:
    Clock::duration _quiet, _longest;
    std::vector<std::string> _batch;
    Clock::time_point _first{}, _last{};
};

} // namespace engine
