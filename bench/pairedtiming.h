#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// A piece of work against its floor, the two timed one right after the other in each round, so
// that a busy machine slows both alike. The round's time is the work's.
class PairedTiming
{
public:
    template<typename Floor, typename Work>
    void time(benchmark::State &state, Floor floor, Work work)
    {
        const auto start = Clock::now();
        floor();
        const auto floorDone = Clock::now();
        work();
        const auto workDone = Clock::now();
        m_floorSeconds += seconds(floorDone - start);
        m_workSeconds += seconds(workDone - floorDone);
        state.SetIterationTime(seconds(workDone - floorDone));
    }

    // The mean times in milliseconds under these names, and "ratio", the work's over the floor's.
    void report(benchmark::State &state, const std::string &floorName, const std::string &workName) const
    {
        const double rounds = double(state.iterations());
        state.counters[floorName] = m_floorSeconds * 1000 / rounds;
        state.counters[workName] = m_workSeconds * 1000 / rounds;
        state.counters["ratio"] = m_workSeconds / m_floorSeconds;
    }

    static double seconds(std::chrono::steady_clock::duration duration)
    {
        return std::chrono::duration<double>(duration).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    double m_floorSeconds = 0;
    double m_workSeconds = 0;
};
