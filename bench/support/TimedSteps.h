#pragma once
// The benchmark loop of an opening split into its steps (first page, painting, true count, ...): each
// iteration runs the steps in order, and each step's mean time per iteration becomes the counter
// "<name>_ms" (its processor time in this thread "<name>_cpu_ms", and on the server the server
// process's "<name>_server_cpu_ms"), so a run shows where an opening's time goes.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace BenchShop {

struct TimedStep {
    const char* name;
    std::function<void()> run;
};

void RunTimedSteps(benchmark::State& state, const std::vector<TimedStep>& steps);

}  // namespace BenchShop
