// The counter opened headlessly on generated shops of 1,000 and 50,000 members: a card looked up (the
// card index finds it), the member list's first page and a key typed into the card field (both read
// one page). The larger shop should cost about what the smaller does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "frontdesk/Qtxs.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"

namespace {

QString cardOf(int i) { return QStringLiteral("%1").arg(i * 7919 % 1000003, 8, 10, QLatin1Char('0')); }

TF_Qtxs& openCounter(int members) {
    BenchShop::Use(members, [members] {
        for (int i = 0; i < members; ++i)
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, "
                    "hy_status, hy_jf, hy_zje, hy_zhje, hy_jrrq, hy_dqrq, hy_mm) VALUES (?, ?, ?, ?, ?, "
                    "'100001', '100001', ?, ?, ?, ?, '2024-01-01', ?, ?)"),
                {QString::number(100002 + i), cardOf(i), QStringLiteral("会员%1号").arg(i),
                 QStringLiteral("HY%1H").arg(i), QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')),
                 i % 13 == 0 ? 0 : 1, i % 500, (i % 300) * 1.5, (i % 7) * 10.0,
                 i % 5 == 0 ? QStringLiteral("2020-01-01") : QString(),
                 i % 3 == 0 ? QStringLiteral("1234") : QString()});
    });
    static TF_Qtxs* w = nullptr;
    delete w;
    w = new TF_Qtxs;
    w->FormActivate();
    w->show();
    QApplication::processEvents();
    return *w;
}

void BM_CounterCardLookup(benchmark::State& state) {
    const int members = static_cast<int>(state.range(0));
    TF_Qtxs& w = openCounter(members);
    const QString card = cardOf(members / 2 + 1);
    for (auto _ : state) {
        w.tbh->setText(card);
        w.btnQueryClick();
        w.repaint();
    }
    if (w.deskMemberSn.isEmpty()) state.SkipWithError("the card was not found");
}
BENCHMARK(BM_CounterCardLookup)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The small button beside the card field: the list panel with its first rows.
void BM_CounterMemberListFirstRows(benchmark::State& state) {
    TF_Qtxs& w = openCounter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.FormActivate();
        w.btnHyListClick();
        w.repaint();
    }
    state.counters["rows"] = w.RzPanel_Hy->grid->rowCount();
}
BENCHMARK(BM_CounterMemberListFirstRows)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A name fragment most members share, typed into the card field.
void BM_CounterMemberListKey(benchmark::State& state) {
    TF_Qtxs& w = openCounter(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.FormActivate();
        w.RzPanel_Hy->search(QStringLiteral("会员"));
        w.repaint();
    }
    state.counters["rows"] = w.RzPanel_Hy->grid->rowCount();
}
BENCHMARK(BM_CounterMemberListKey)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
