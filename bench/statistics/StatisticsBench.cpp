// The statistics windows over one month against the shop's whole history. 单据查询 (the document query
// over all kinds) lists March 2024 (2,000 documents, 200 of each of the ten kinds) in a shop of 20,000
// documents and in one of 200,000: the header date indexes keep the first page of the larger shop within
// 1.5 times the smaller's. Arguments: database (0 SQLite, 1 the server VELMORA_TEST_PG names), shop
// (0 20,000 documents, 1 200,000); both databases in one run.
#include <benchmark/benchmark.h>

#include <QDateEdit>

#include "bench/support/BenchShop.h"
#include "core/Comm.h"
#include "core/CommClock.h"
#include "core/DBO.h"
#include "kit/SqlRowModel.h"
#include "reports/Djcx.h"
#include "reports/Reports.h"

namespace {

constexpr int kMonthPerKind = 200;

struct Kind {
    const char* prefix;
    const char* header;  // table (columns): the number, date, warehouse, staff, remark, state
    const char* columns;
    const char* values;  // after number and date
    const char* lines;   // line table (number, goods, quantity)
};

void fillShop(int documents) {
    const int perKind = documents / 10;
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn) ") + BenchShop::Numbers(200) +
        QStringLiteral("SELECT 'G' || CAST(i AS TEXT), '商品' || CAST(i AS TEXT), '个', '1000' FROM n"));
    const Kind kinds[] = {
        {"CJ", "jxc_jhd", "j_sn, j_jhrq, ghs_sn, ck_sn, u_sn, j_note, j_yfje, j_sfje, j_status",
         "'100001', '100001', '100001', '', 100, 100, 1", "jxc_jhsp (j_sn, g_sn, jh_sl)"},
        {"CT", "jxc_thd", "gl_djh, th_thrq, ghs_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_status",
         "'100001', '100001', '100001', '', 10, 10, 1", "jxc_thsp (gl_djh, g_sn, th_sl)"},
        {"XS", "jxc_lsxsd", "gl_djh, ls_xsrq, kh_sn, ck_sn, u_sn, ls_note, ls_yfje, ls_sfje, ls_status",
         "'100001', '100001', '100001', '', 50, 50, 1", "jxc_lsxssp (gl_djh, g_sn, ls_sl)"},
        {"XT", "jxc_xsthd", "gl_djh, th_xsrq, kh_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, th_status",
         "'100001', '100001', '100001', '', 5, 5, 1", "jxc_xsthsp (gl_djh, g_sn, th_sl)"},
        {"DB", "jxc_kcdbd", "gl_djh, db_dbrq, ck_out, ck_in, u_sn, db_note, db_status",
         "'100001', '100001', '100001', '', 1", "jxc_dbsp (gl_djh, g_sn, db_sl)"},
        {"DH", "jxc_dhd", "gl_djh, dh_dhrq, hy_sn, ck_sn, dh_note", "'100001', '100001', ''",
         "jxc_dhzp (gl_djh, g_sn, dh_sl)"},
        {"BS", "jxc_bsd", "gl_djh, bs_bsrq, ck_sn, u_sn, bs_note, bs_status", "'100001', '100001', '', 1",
         "jxc_bssp (gl_djh, g_sn, bs_sl)"},
        {"BY", "jxc_byd", "gl_djh, by_byrq, ck_sn, u_sn, by_note, by_status", "'100001', '100001', '', 1",
         "jxc_bysp (gl_djh, g_sn, by_sl)"},
        {"CF", "jxc_cfd", "gl_djh, cf_cfrq, ck_sn, u_sn, cf_note, cf_status", "'100001', '100001', '', 1",
         "jxc_cfsp (gl_djh, g_sn, cf_sl)"},
        {"KB", "jxc_kbd", "gl_djh, kb_kbrq, ck_sn, u_sn, kb_note, kb_status", "'100001', '100001', '', 1",
         "jxc_kbsp (gl_djh, g_sn, kb_sl)"},
    };
    for (const Kind& k : kinds) {
        const QString number =
            QStringLiteral("'%1' || CAST(10000000 + i AS TEXT)").arg(QLatin1String(k.prefix));
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO %1 (%2) ").arg(QLatin1String(k.header), QLatin1String(k.columns)) +
            BenchShop::Numbers(perKind) +
            QStringLiteral("SELECT %1, %2 || ' 10:00:00', %3 FROM n")
                .arg(number, BenchShop::MarchOrEarlier(QStringLiteral("i"), kMonthPerKind),
                     QString::fromUtf8(k.values)));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 ").arg(QLatin1String(k.lines)) +
                         BenchShop::Numbers(perKind) +
                         QStringLiteral("SELECT %1, 'G' || CAST(i % 200 + 1 AS TEXT), 2 FROM n").arg(number));
    }
}

void useShop(const benchmark::State& state) {
    const bool server = state.range(0) != 0;
    const int size = static_cast<int>(state.range(1));
    BenchShop::UseOn(server, size, [size] { fillShop(size ? 200000 : 20000); });
    Comm::adminSn = QStringLiteral("100001");
    Comm::adminName = QStringLiteral("admin");
    Comm::roleSn = Comm::kAdminRoleSn;
    Comm::canSeeSalePrice = Comm::canSeeCost = true;
    Comm::Clock::set(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
}

// March's documents: the first page of the list and the lines of its first document.
void BM_DocumentQuery(benchmark::State& state) {
    useShop(state);
    TF_Djcx* w = F_Djcx();
    w->FormActivate();
    for (auto _ : state) {
        w->pageFrom(0)->setDate(QDate(2024, 3, 1));
        w->searchPage(0);
        benchmark::DoNotOptimize(w->grid()->rowCount());
        benchmark::DoNotOptimize(w->pageLinesModel(0)->rowCount());
    }
    state.counters["documents"] = w->grid()->totalRowCount();
}

BENCHMARK(BM_DocumentQuery)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"server", "large"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
