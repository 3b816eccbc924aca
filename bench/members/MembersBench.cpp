// The member list opened headlessly on generated shops of 1,000 and 50,000 members: its first page,
// a key search and a header re-sort. Each reads one page, so the larger shop costs about what the
// smaller does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "bench/support/BenchShop.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "members/Hygl.h"
#include "platform/DataGrid.h"

namespace {

void useShop(int members) {
    BenchShop::Use(members, [members] {
        for (int i = 0; i < members; ++i)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, "
                               "hy_status, hy_jf, hy_zjf, hy_zje, hy_zhje, hy_jrrq) VALUES (?, ?, ?, ?, ?, "
                               "'100002', '100001', ?, ?, ?, ?, ?, '2030-01-01')"),
                {QString::number(100002 + i),
                 QStringLiteral("%1").arg(i * 7919 % 1000003, 8, 10, QLatin1Char('0')),
                 QStringLiteral("会员%1号").arg(i), QStringLiteral("HY%1H").arg(i),
                 QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')), i % 13 == 0 ? 0 : 1, i % 500,
                 i % 500, (i % 300) * 1.5, (i % 7) * 10.0});
    });
}

TF_Hygl& openList(int members) {
    useShop(members);
    static TF_Hygl* w = nullptr;
    delete w;
    w = new TF_Hygl;
    w->show();
    QApplication::processEvents();
    return *w;
}

void BM_MemberListOpen(benchmark::State& state) {
    TF_Hygl& w = openList(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.FormActivate();
        w.repaint();
    }
    state.counters["rows"] = w.m_list->rowCount();
}
BENCHMARK(BM_MemberListOpen)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A name fragment most members share: the first page fills from the newest members.
void BM_MemberListKeySearch(benchmark::State& state) {
    TF_Hygl& w = openList(static_cast<int>(state.range(0)));
    w.FormActivate();
    w.tkey->setText(QStringLiteral("会员"));
    for (auto _ : state) {
        w.btnQueryClick();
        w.repaint();
    }
    state.counters["rows"] = w.m_list->rowCount();
}
BENCHMARK(BM_MemberListKeySearch)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The card column's header, both ways.
void BM_MemberListHeaderSort(benchmark::State& state) {
    TF_Hygl& w = openList(static_cast<int>(state.range(0)));
    w.FormActivate();
    bool up = true;
    for (auto _ : state) {
        w.m_list->sortBy(QStringLiteral("hy_bh"), up ? Qt::AscendingOrder : Qt::DescendingOrder);
        up = !up;
        w.repaint();
    }
    state.counters["rows"] = w.m_list->rowCount();
}
BENCHMARK(BM_MemberListHeaderSort)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchShop::RunWithWidgets(argc, argv); }
