// The sales goods picker's six lists (negative stock off or on, "显示当前客户的商品", "显示当前仓库的商品"),
// each opened headlessly (first page and true count) on a shop of 50,000 goods, 3 warehouses and
// 1,000,000 audited sales lines of 2,000 members, against the bare count of the list's own statement.
// The member's lists are also opened on a shop where the other members have only 10,000 lines: what
// they cost should not follow the other members' lines. The first argument 0 runs on SQLite, 1 on the
// server VELMORA_TEST_PG names; both in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>

#include "bench/support/BenchShop.h"
#include "bench/support/BenchTarget.h"
#include "bench/support/SalesShop.h"
#include "bench/support/TimedSteps.h"
#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "sales/Spxs_Add.h"

namespace {

constexpr int kBigShop = 1, kSmallShop = 2;

// The shop; `fewOthers`: only the first 1,000 sales of the other members, the member's own all the same.
SalesShop::Shape shape(bool fewOthers) {
    SalesShop::Shape s;
    if (fewOthers) s.othersSales = 1000;
    return s;
}

struct Variant {
    bool negative, member, kept;
};
constexpr Variant kVariants[] = {{false, false, false}, {false, true, false}, {true, false, false},
                                 {true, false, true},   {true, true, false},  {true, true, true}};

bool useShop(benchmark::State& state, int size) {
    const bool server = state.range(0) != 0;
    if (server && !BenchShop::OnServer()) {
        state.SkipWithError("VELMORA_TEST_PG is not set");
        return false;
    }
    BenchShop::UseOn(server, size, [size] { SalesShop::Fill(shape(size == kSmallShop)); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = true;
    return true;
}

// The picker opened over the target with the variant's boxes ticked.
TF_Spxs_Add* openPicker(const Variant& v) {
    static BenchTarget target(QStringLiteral("XS24030510001"), QStringLiteral("100001"),
                              SalesShop::MemberSn(shape(false)));
    Comm::csKc = v.negative ? QStringLiteral("1") : QStringLiteral("0");
    Comm::argDocKind = QStringLiteral("spxs");
    TF_Spxs_Add* p = F_Spxs_Add();
    p->setWindow(&target);
    p->show();
    p->FormActivate();
    for (auto [box, on] : {std::pair{p->chkKh(), v.member}, std::pair{p->chkCk(), v.kept}}) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    QApplication::processEvents();
    return p;
}

void openList(benchmark::State& state, int size) {
    if (!useShop(state, size)) return;
    TF_Spxs_Add* p = openPicker(kVariants[state.range(1)]);
    int total = 0;
    // Where the time goes: the first page, the painting, the true count (read at once instead of when
    // the event loop turns, as the footer would).
    BenchShop::RunTimedSteps(state, {{"list", [p] { p->loadGoods(); }},
                                     {"paint", [p] { p->repaint(); }},
                                     {"count", [p, &total] { total = p->goodsModel1()->totalRowCount(); }}});
    state.counters["rows"] = total;
}

// The data work of an opening alone: the list's first page and its true count, read by the statements
// the picker's model runs, without painting (which does not grow with the shop).
void BM_SalesPickerData(benchmark::State& state) {
    if (!useShop(state, kBigShop)) return;
    TF_Spxs_Add* p = openPicker(kVariants[state.range(1)]);
    int total = 0;
    for (auto _ : state) {
        p->loadGoods();
        total = p->goodsModel1()->totalRowCount();
    }
    state.counters["rows"] = total;
}

void BM_SalesPickerList(benchmark::State& state) { openList(state, kBigShop); }
void BM_SalesPickerListFewOthers(benchmark::State& state) { openList(state, kSmallShop); }

// The count of the variant's statement without its order: what any opening has to read at least.
void BM_BareCount(benchmark::State& state) {
    if (!useShop(state, kBigShop)) return;
    TF_Spxs_Add* p = openPicker(kVariants[state.range(1)]);
    const PickerList list = p->config().list(*p, std::nullopt);
    const QString bare = list.sql.left(list.sql.lastIndexOf(QLatin1String(" order by")));
    int count = 0;
    for (auto _ : state)
        count = DBO::QueryInt(QStringLiteral("SELECT count(*) FROM (%1) x").arg(bare), list.params);
    state.counters["rows"] = count;
}

void allVariants(benchmark::internal::Benchmark* b) {
    for (int server : {0, 1})
        for (int v = 0; v < static_cast<int>(std::size(kVariants)); ++v) b->Args({server, v});
}
void memberVariants(benchmark::internal::Benchmark* b) {
    for (int server : {0, 1})
        for (int v = 0; v < static_cast<int>(std::size(kVariants)); ++v)
            if (kVariants[v].member) b->Args({server, v});
}

BENCHMARK(BM_BareCount)->Apply(allVariants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesPickerData)->Apply(allVariants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesPickerList)->Apply(allVariants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesPickerListFewOthers)->Apply(memberVariants)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
