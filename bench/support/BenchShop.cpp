#include "bench/support/BenchShop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "core/CommTransaction.h"
#include "core/DBO.h"
#include "core/DComm.h"
#include "platform/AppPaths.h"

namespace BenchShop {

void Use(int size, const std::function<void()>& fill) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> homes;
    static int current = -1;
    if (current == size) return;
    DBO::DisconnectDatabase();
    auto& home = homes[size];
    const bool fresh = !home;
    if (fresh) home = std::make_unique<QTemporaryDir>();
    AppPaths::setHome(home->path());
    DBO::ConnectDatabase(QStringLiteral("jxc.db"), DBO::IfMissing::Create);
    current = size;
    if (!fresh) return;
    DComm::EnsureDatabase();
    Comm::Transaction tx;
    fill();
    tx.commit();
}

int RunWithWidgets(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DBO::DisconnectDatabase();
    return 0;
}

}  // namespace BenchShop
