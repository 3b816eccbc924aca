#include "bench/support/TimedSteps.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>

namespace BenchShop {

void RunTimedSteps(benchmark::State& state, const std::vector<TimedStep>& steps) {
    std::vector<qint64> spent(steps.size(), 0);
    QElapsedTimer t;
    for (auto _ : state)
        for (size_t i = 0; i < steps.size(); ++i) {
            t.start();
            steps[i].run();
            spent[i] += t.nsecsElapsed();
        }
    const double iterations = std::max<double>(1, static_cast<double>(state.iterations()));
    for (size_t i = 0; i < steps.size(); ++i)
        state.counters[QStringLiteral("%1_ms").arg(QLatin1String(steps[i].name)).toStdString()] =
            static_cast<double>(spent[i]) / 1e6 / iterations;
}

}  // namespace BenchShop
