/*
 * Rewrites cost prices in the stock ledger, one pair of goods and warehouse after the other.
 * btnSaveClick() checks the warehouse, asks for confirmation and calls reprice(), which collects
 * the pairs and runs updateglist() for each inside its own transaction. updateglist() walks the
 * pair's rows in date order and, if chkJg is ticked, passes each cost on to rewriteLines() for the
 * source document. The start date travels from reprice() to updateglist() in m_start, so reprice()
 * has to set it first. Whatever the outcome, the statistics window's detail is read again before
 * the result is reported.
 */
#include "reports/Jxctj_Tb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"
#include "reports/Jxctj.h"

namespace jxctjtb {

const QString kDay = QStringLiteral("yyyy-MM-dd");
// Goes as it stands into the IN (...) of both queries, so each code carries its own quotes. Both
// must use the same list, otherwise pairs would be counted that have no rows to re-price, or the
// reverse.
const QString kKinds =
    QStringLiteral("'bs', 'by', 'pl', 'wp', 'wt', 'hh', 'xt', 'lt', 'xs', 'ly', 'dh', 'jh'");

// Costs are computed doubles, so an exact comparison could see a difference in the last digits and
// rewrite rows that need no change.
bool same(double a, double b) { return std::abs(a - b) < 1e-9; }

// A source line table of a price kind: its price and amount columns and the goods column it matches on.
struct LineTable {
    const char* table;
    const char* price;
    const char* amount;
    const char* quantity;
    const char* goods;
};

// Codes can share a table: "hh" uses that of "jh", and "lt" that of "ly". A code without an entry,
// such as "dh", gives nullptr, and only its ledger row is re-priced. The tables are static because
// the map and the callers keep pointers to them.
const LineTable* lineTableOf(const QString& flag) {
    static const LineTable bs{"jxc_bssp", "bs_dj", "bs_zje", "bs_sl", "g_sn"};
    static const LineTable by{"jxc_bysp", "by_dj", "by_zje", "by_sl", "g_sn"};
    static const LineTable jh{"jxc_khjhsp", "jh_dj", "jh_zje", "jh_sl", "g_sn"};
    static const LineTable ly{"jxc_bmlysp", "ly_dj", "ly_zje", "ly_sl", "g_sn"};
    static const LineTable pl{"jxc_scjgdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn"};
    static const LineTable wp{"jxc_wfjgdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn"};
    static const LineTable wt{"jxc_wftzdpl", "pl_dj", "pl_zcb", "pl_zsl", "pl_gsn"};
    static const LineTable xs{"jxc_lsxssp", "ls_cbj", "ls_zcb", "ls_sl", "g_sn"};
    static const LineTable xt{"jxc_xsthsp", "th_cbj", "th_zcb", "th_sl", "g_sn"};
    static const QHash<QString, const LineTable*> byFlag = {
        {QStringLiteral("bs"), &bs}, {QStringLiteral("by"), &by}, {QStringLiteral("jh"), &jh},
        {QStringLiteral("hh"), &jh}, {QStringLiteral("ly"), &ly}, {QStringLiteral("lt"), &ly},
        {QStringLiteral("pl"), &pl}, {QStringLiteral("wp"), &wp}, {QStringLiteral("wt"), &wt},
        {QStringLiteral("xs"), &xs}, {QStringLiteral("xt"), &xt}};
    return byFlag.value(flag, nullptr);
}

// Writes the cost into the row's source lines. Tables no creation routine makes may be missing: they
// are left alone, so the run goes on.
void rewriteLines(const QString& flag, const QString& gSn, const QString& number, double cost) {
    const LineTable* t = lineTableOf(flag);
    if (!t || !DBO::TableExists(QLatin1String(t->table))) return;
    // Table and column names cannot be bound, so they are put in from the fixed table above, while
    // the values are bound. For "xs" this sets ls_cbj to the cost and ls_zcb to ls_sl times the
    // cost. The match is on goods and document number, so each line of the document with that
    // goods is written.
    DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = %4 * ? WHERE %5 = ? AND gl_djh = ?")
                         .arg(QLatin1String(t->table), QLatin1String(t->price), QLatin1String(t->amount),
                              QLatin1String(t->quantity), QLatin1String(t->goods)),
                     {cost, cost, gSn, number});
    // A department issue's header carries the total of its lines.
    if (qstrcmp(t->table, "jxc_bmlysp") == 0 && DBO::TableExists(QStringLiteral("jxc_bmlyd")))
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_bmlyd SET ly_zje = COALESCE((SELECT SUM(s.ly_zje) FROM "
                           "jxc_bmlysp s WHERE s.gl_djh = jxc_bmlyd.gl_djh), 0) WHERE gl_djh = ?"),
            {number});
}

}  // namespace jxctjtb

TF_Jxctj_Tb* F_Jxctj_Tb() { return Kept<TF_Jxctj_Tb>::get(); }

TF_Jxctj_Tb::TF_Jxctj_Tb(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Jxctj_Tb"));
    setWindowTitle(QStringLiteral("出库成本价同步"));
    FormBuilder ui(this);
    auto* note = ui.make<QLabel>("lblNote");
    note->setText(
        QStringLiteral("出库成本价同步说明：\n"
                       "先录入销售单、后补录日期在前的进货单时，销售单的成本价与实际成本不符。\n"
                       "正常的顺序是先进货、后销售。同步会按每笔业务发生前的移动平均成本重写出库成本价，\n"
                       "修改的数据不可恢复，同步前请先备份数据。"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    ui.add(note);
    tdate1 = ui.make<QDateEdit>("tdate1");
    tdate1->setDisplayFormat(jxctjtb::kDay);
    tdate1->setCalendarPopup(true);
    ui.row(QStringLiteral("开始同步日期："), tdate1);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(160);
    ui.row(QStringLiteral("当前仓库："), comCk);
    chkJg = ui.make<QCheckBox>("chkJg");
    chkJg->setText(QStringLiteral("修改原始单据的价格（销售单修改成本价）"));
    ui.add(chkJg);
    progress = ui.make<QProgressBar>("progress");
    ui.add(progress);
    btnSave = ui.button("btnSave", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Jxctj_Tb::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Jxctj_Tb::btnExitClick);
}

void TF_Jxctj_Tb::FormActivate() {
    const QDate today = Comm::Clock::today();
    // Gives the first day of last month: on 15 March it is 1 February, and in January it is 1
    // December of the year before.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    chkJg->setChecked(false);
    Comm::FillOperatorWarehouseCombo(comCk);
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    progress->setValue(0);
    progress->setVisible(false);
}

// Going through click() makes the key behave like the button, which ignores the call while it is
// disabled.
void TF_Jxctj_Tb::onSaveKey() { btnSave->click(); }

void TF_Jxctj_Tb::btnExitClick() { reject(); }

void TF_Jxctj_Tb::btnSaveClick() {
    // A bound operator without a warehouse has nothing to re-price (never "all").
    if (comCk->currentIndex() < 0) return Prompt::Info(QStringLiteral("没有可用的仓库，不能同步。"));
    // Declining closes the dialog as rejected, before anything has been written.
    if (!Prompt::Ask(QStringLiteral("价格同步会修改数据，") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("并且不可恢复。现在是否同步？"))) {
        reject();
        return;
    }
    const Run run =
        reprice(tdate1->date().toString(jxctjtb::kDay), Comm::ComboKey(comCk, comCk->currentIndex()));
    // Done after a failed run too, because the pairs committed before the failure keep their new
    // prices. Without a window set through setDetail() there is nothing to read again.
    if (m_detail) m_detail->reopenDetail();
    if (!run.failure.isEmpty())
        Prompt::Info(QStringLiteral("单价同步未完成：已同步 %1 个商品（仓库），共 %2 个。")
                         .arg(run.done)
                         .arg(run.total) +
                     QStringLiteral("\r\n\r\n") + run.failure + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("请排除错误后重新同步。"));
    else
        Prompt::Info(QStringLiteral("单价同步完成！"));
    accept();
}

TF_Jxctj_Tb::Run TF_Jxctj_Tb::reprice(const QString& start, const QString& warehouseKey) {
    // updateglist() takes its start date from this member, so it has to be set before the loop
    // begins.
    m_start = start;
    QString sql =
        QStringLiteral(
            "SELECT DISTINCT g_sn, ck_sn FROM jxc_goodslist WHERE g_sn <> '00000000' AND gl_kdrq >= ? "
            "AND gl_flag IN (%1)")
            .arg(jxctjtb::kKinds);
    DBO::Params params{m_start};
    // "-1" stands for all warehouses and adds no condition. The ORDER BY is appended only
    // afterwards, as the extra condition must come before it.
    if (warehouseKey != QLatin1String("-1")) {
        sql += QStringLiteral(" AND ck_sn = ?");
        params << warehouseKey;
    }
    const DBO::Rows pairs = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY g_sn, ck_sn"), params);
    Run run;
    run.total = pairs.count();
    // A QProgressBar with both ends at 0 shows a busy animation, so an empty run gets the range 0
    // to 1 instead.
    progress->setRange(0, std::max(1, run.total));
    progress->setValue(0);
    progress->setVisible(true);
    // A failure leaves through break, which skips the increment, so run.done counts committed
    // pairs only. If the fourth of ten pairs fails, the message says 3 of 10.
    for (; run.done < run.total; ++run.done) {
        // One goods and warehouse per transaction: each is re-priced whole or not at all, and a till's
        // posting waits for one pair, not the run.
        try {
            Comm::Transaction tx;
            updateglist(pairs.text(run.done, "g_sn"), pairs.text(run.done, "ck_sn"));
            tx.commit();
        } catch (const std::exception& e) {
            run.failure = Comm::FailureText(e);
            break;
        }
        progress->setValue(run.done + 1);
        // Lets the window repaint during the run but holds back clicks and keys, so that a second
        // run or an exit cannot start in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return run;
}

// The rows are read once up front and so keep their old prices for comparison. The id breaks ties
// between rows of the same date, which gives the walk a fixed order.
void TF_Jxctj_Tb::updateglist(const QString& gSn, const QString& ckSn) {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT id, gl_flag, gl_djh, gl_kdrq, gl_dj, gl_cbj, gl_pjjj FROM jxc_goodslist "
            "WHERE g_sn = ? AND ck_sn = ? AND gl_kdrq >= ? AND gl_flag IN (%1) ORDER BY gl_kdrq, id")
            .arg(jxctjtb::kKinds),
        {gSn, ckSn, m_start});
    const bool lines = chkJg->isChecked();
    for (int i = 0; i < rows.count(); ++i) {
        const QString id = rows.text(i, "id");
        const QString flag = rows.text(i, "gl_flag");
        const QString number = rows.text(i, "gl_djh");
        // Asked for inside the loop, after the earlier rows of the pair have been written.
        // Fetching all the costs beforehand would miss those changes.
        const double cost = Comm::CostPriceBefore(gSn, ckSn, rows.text(i, "gl_kdrq"), id);
        // "xs" and "xt" rows carry a sale price next to their cost, so the cost is held in gl_cbj
        // and the sale amount stays untouched. The other kinds carry the cost in gl_dj itself.
        const bool costRow = flag == QLatin1String("xs") || flag == QLatin1String("xt");
        const double held = rows.value(i, costRow ? "gl_cbj" : "gl_dj").toDouble();
        if (!jxctjtb::same(held, cost)) {
            // For a sale of 10 with gl_zje 60 and a new cost of 4.5, gl_zcb becomes 45 and gl_lr
            // becomes 15. In the other kinds the amounts gl_zje and gl_je both become quantity
            // times cost. Three placeholders take the cost, and the last one takes the row id.
            DBO::ExecSqlText(costRow
                                 ? QStringLiteral("UPDATE jxc_goodslist SET gl_cbj = ?, gl_zcb = gl_sl * ?, "
                                                  "gl_lr = gl_zje - gl_sl * ? WHERE id = ?")
                                 : QStringLiteral("UPDATE jxc_goodslist SET gl_dj = ?, gl_zje = gl_sl * ?, "
                                                  "gl_je = gl_sl * ? WHERE id = ?"),
                             {cost, cost, cost, id.toLongLong()});
        } else if (rows.value(i, "gl_pjjj").toDouble() == 0) {
            // Reached only when the row's price already agrees but its average is zero. The
            // average and the stock amount are then filled in from the same cost.
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_goodslist SET gl_pjjj = ?, gl_kczje = gl_kc * ? WHERE id = ?"),
                {cost, cost, id.toLongLong()});
        }
        // Runs even when the ledger row needed no change, because the document's lines may still
        // hold another price.
        if (lines) jxctjtb::rewriteLines(flag, gSn, number, cost);
    }
}

#include "moc_Jxctj_Tb.cpp"
