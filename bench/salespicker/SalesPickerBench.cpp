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
#include "core/Comm.h"
#include "core/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/PickTarget.h"
#include "sales/Spxs_Add.h"

namespace {

constexpr int kGoods = 50000;
constexpr int kMembers = 2000;
constexpr int kLines = 1000000;
constexpr int kLinesPerSale = 10;
constexpr int kMember = 123;  // the member the lists are opened for: 300123
constexpr int kBigShop = 1, kSmallShop = 2;

QString numbers(int n) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        .arg(n - 1);
}

// The shop; `fewOthers`: only the first 1,000 sales of the other members, the member's own all the same.
void fillShop(bool fewOthers) {
    DBO::ExecSqlText(
        numbers(kGoods) +
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, g_kc, g_sj, g_jj, "
                       "g_xspl, g_cgpl, g_jy) SELECT CAST(10000000 + i AS TEXT), 'G' || CAST(i AS "
                       "TEXT), 'SP', '1000', 'PC', i % 97, 2 + (i % 1000) * 0.5, 1 + (i % 1000) * "
                       "0.37, (i * 7) % 997, 0, 0 FROM n"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', 'W2'), ('100003', "
                       "'W3')"));
    // Each warehouse keeps two goods in three; one in forty of those is out of stock.
    for (int w = 1; w <= 3; ++w)
        DBO::ExecSqlText(numbers(kGoods) +
                         QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) "
                                        "SELECT i % 40, 1, i % 40, 0, CAST(10000000 + i AS TEXT), '10000%1' "
                                        "FROM n WHERE (i + %1) % 3 <> 0")
                             .arg(w));
    const QString keep =
        fewOthers ? QStringLiteral(" WHERE (i % %1 = %2 OR i < 1000)").arg(kMembers).arg(kMember) : QString();
    DBO::ExecSqlText(
        numbers(kLines / kLinesPerSale) +
        QStringLiteral("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, "
                       "ls_sfje, ls_status, ls_note) SELECT 'XS' || CAST(1000000 + i AS TEXT), "
                       "CAST(300000 + i % %1 AS TEXT), CAST(300000 + i % %1 AS TEXT), "
                       "'10000' || CAST(1 + i % 3 AS TEXT), '100001', '2024-03-01', 100, 100, 1, '' "
                       "FROM n")
            .arg(kMembers) +
        keep);
    // Line i belongs to sale i / 10; a member's lines fall on about as many goods.
    const QString keepLines = fewOthers ? QStringLiteral(" WHERE ((i / %1) % %2 = %3 OR i / %1 < 1000)")
                                              .arg(kLinesPerSale)
                                              .arg(kMembers)
                                              .arg(kMember)
                                        : QString();
    DBO::ExecSqlText(
        numbers(kLines) +
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, "
                       "ls_taxdj, ls_taxje, ls_dzl, ls_cksl, ls_qxsl, ls_bz, a_name) SELECT "
                       "'XS' || CAST(1000000 + i / %1 AS TEXT), CAST(10000000 + (i / %1 * 13 + i % "
                       "%1 * 5003) % %2 AS TEXT), 10, 1, 10, 10, 0, 10, 0, 1, 1, 0, '', 'admin' "
                       "FROM n")
            .arg(kLinesPerSale)
            .arg(kGoods) +
        keepLines);
}

// The picker's document: the member's sale from the default warehouse.
class BenchTarget : public PickTarget {
public:
    bool pickPending() const override { return false; }
    QString pickNumber() const override { return QStringLiteral("XS24030510001"); }
    QString pickDate() const override { return QStringLiteral("2024-03-05"); }
    QString pickWarehouse() const override { return QStringLiteral("100001"); }
    QString pickParty() const override { return QString::number(300000 + kMember); }
    bool pickHolds(const QString&) const override { return false; }
    QString numberForPickedLines() override { return pickNumber(); }
    void copyPicked(const QString&, const ScratchScope&, const PickColumns&) override {}
    void picked(const QString&) override {}
};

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
    BenchShop::UseOn(server, size, [size] { fillShop(size == kSmallShop); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = true;
    return true;
}

// The picker opened over the target with the variant's boxes ticked.
TF_Spxs_Add* openPicker(const Variant& v) {
    static BenchTarget target;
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
    for (auto _ : state) {
        p->loadGoods();
        p->repaint();
        // The true count the footer shows, read at once instead of when the event loop turns.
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
BENCHMARK(BM_SalesPickerList)->Apply(allVariants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesPickerListFewOthers)->Apply(memberVariants)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
