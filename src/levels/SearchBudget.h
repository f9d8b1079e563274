#pragma once

#include <chrono>
#include <cstddef>

namespace Levels {

// How long a search over a level's states may run: up to a number of states (which also bounds the
// memory it takes) and, when a time is given, until that time has passed. A budget of states alone
// gives the same answer on every machine; a budget of time lets a tool go as far as it can.
class SearchBudget {
public:
    static SearchBudget States(std::size_t states) { return SearchBudget(states, {}); }
    static SearchBudget Time(std::chrono::milliseconds time, std::size_t states) {
        return SearchBudget(states, time);
    }

    std::size_t StateLimit() const { return _states; }

    // Called once a state with the states examined so far; true once the budget is spent.
    bool Spent(std::size_t states) {
        if (states >= _states) {
            return true;
        }
        if (_time.count() <= 0 || ++_sinceClock < ClockEvery) {
            return false;
        }
        _sinceClock = 0;
        _timeRanOut = std::chrono::steady_clock::now() - _start >= _time;
        return _timeRanOut;
    }

    // Whether the budget was spent by the clock rather than by the states.
    bool TimeRanOut() const { return _timeRanOut; }

private:
    SearchBudget(std::size_t states, std::chrono::milliseconds time)
        : _states(states)
        , _time(time)
        , _start(std::chrono::steady_clock::now()) {}

    static constexpr int ClockEvery = 4096;
    std::size_t _states;
    std::chrono::milliseconds _time;
    std::chrono::steady_clock::time_point _start;
    int _sinceClock = 0;
    bool _timeRanOut = false;
};

} // namespace Levels
