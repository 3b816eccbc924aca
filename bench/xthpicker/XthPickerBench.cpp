// The customer return picker opened headlessly on a shop of 50,000 goods, 3 warehouses and 1,000,000
// audited sales lines of 2,000 members. Returns open to every goods: the first rows should cost about
// what they cost on a shop of 1,000 goods (the list pages). Returns kept to what the member bought: the
// member's whole list should not follow the other members' lines, against a shop where those have only
// 10,000. The first argument 0 runs on SQLite, 1 on the server VELMORA_TEST_PG names; both in one run.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/support/BenchShop.h"
#include "bench/support/BenchTarget.h"
#include "bench/support/SalesShop.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "sales/Xsth_Add.h"

namespace {

enum Shop { kBig = 1, kFewOthers = 2, kThousandGoods = 3 };

SalesShop::Shape shape(int shop) {
    SalesShop::Shape s;
    if (shop == kFewOthers) s.othersSales = 1000;
    if (shop == kThousandGoods) {
        s.goods = 1000;
        s.lines = 0;
    }
    return s;
}

// The picker on the shop with returns kept to the member's goods or not.
TF_Xsth_Add* openPicker(benchmark::State& state, int shop, bool onlySold) {
    const bool server = state.range(0) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return nullptr;
    }
    BenchShop::UseOn(server, shop, [shop] { SalesShop::Fill(shape(shop)); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = true;
    Comm::csXt = onlySold ? QStringLiteral("1") : QStringLiteral("0");
    static BenchTarget target(QStringLiteral("XT24030510001"), QStringLiteral("100001"),
                              SalesShop::MemberSn(shape(kBig)));
    Comm::argDocKind = QStringLiteral("xsth");
    TF_Xsth_Add* p = F_Xsth_Add();
    p->setWindow(&target);
    p->show();
    p->FormActivate();
    QApplication::processEvents();
    return p;
}

// Every goods: the first page shown, as the person sees it open.
void BM_XthFirstRows(benchmark::State& state) {
    TF_Xsth_Add* p = openPicker(state, static_cast<int>(state.range(1)), false);
    if (!p) return;
    for (auto _ : state) {
        p->loadGoods();
        p->repaint();
    }
    state.counters["shown"] = p->goodsModel1()->rowCount();
}

// The member's goods: the whole list and its true count.
void BM_XthMemberList(benchmark::State& state) {
    TF_Xsth_Add* p = openPicker(state, static_cast<int>(state.range(1)), true);
    if (!p) return;
    int total = 0;
    for (auto _ : state) {
        p->loadGoods();
        p->repaint();
        total = p->goodsModel1()->totalRowCount();
    }
    state.counters["rows"] = total;
}

BENCHMARK(BM_XthFirstRows)
    ->ArgsProduct({{0, 1}, {kThousandGoods, kBig}})
    ->ArgNames({"server", "shop"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XthMemberList)
    ->ArgsProduct({{0, 1}, {kFewOthers, kBig}})
    ->ArgNames({"server", "shop"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
