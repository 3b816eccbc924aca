#include "bench/support/TimedSteps.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <ctime>

#include "bench/support/BenchShop.h"

namespace BenchShop {

namespace {
// This thread's processor time: on a machine busy with other work the wall time of a step swings with
// the load, its processor time (of an embedded database's work) does not.
qint64 threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

void RunTimedSteps(benchmark::State& state, const std::vector<TimedStep>& steps) {
    std::vector<qint64> spent(steps.size(), 0), cpu(steps.size(), 0), server(steps.size(), 0);
    // On the server a step's work is mostly the server's: its processor time is counted per step too,
    // read outside the timed part (the first read asks the connection for its server process).
    const bool onServer = ServerCpuNs() > 0;
    QElapsedTimer t;
    for (auto _ : state)
        for (size_t i = 0; i < steps.size(); ++i) {
            const qint64 serverStart = onServer ? ServerCpuNs() : 0;
            const qint64 cpuStart = threadCpuNs();
            t.start();
            steps[i].run();
            spent[i] += t.nsecsElapsed();
            cpu[i] += threadCpuNs() - cpuStart;
            if (onServer) server[i] += ServerCpuNs() - serverStart;
        }
    const double iterations = std::max<double>(1, static_cast<double>(state.iterations()));
    for (size_t i = 0; i < steps.size(); ++i) {
        const QLatin1String name(steps[i].name);
        state.counters[QStringLiteral("%1_ms").arg(name).toStdString()] =
            static_cast<double>(spent[i]) / 1e6 / iterations;
        state.counters[QStringLiteral("%1_cpu_ms").arg(name).toStdString()] =
            static_cast<double>(cpu[i]) / 1e6 / iterations;
        if (onServer)
            state.counters[QStringLiteral("%1_server_cpu_ms").arg(name).toStdString()] =
                static_cast<double>(server[i]) / 1e6 / iterations;
    }
}

}  // namespace BenchShop
