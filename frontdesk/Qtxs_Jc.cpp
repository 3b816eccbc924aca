/*
 * Spends a member's count-card uses at the counter. Opening takes the member from argMode and
 * lists the jxc_hycs lines with uses left. Accepted ticks and counts are written to that table at
 * once and the grid is read again from it, so the table, not the grid, holds the selection.
 * Confirming therefore hands CountCardUse just the member and the remark, first for the stock
 * check and then for the recording; message and receipt follow once the recording has returned.
 */
#include "frontdesk/Qtxs_Jc.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "frontdesk/CountCardUse.h"
#include "frontdesk/Qtxs.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Qtxs_Jc* F_Qtxs_Jc() { return Kept<TF_Qtxs_Jc>::get(); }

namespace {

// Both names are column aliases in the query, grid column keys and fields of the updates, so a
// rename has to reach the SQL text too.
const QString kTick = QStringLiteral("hc_sele");
const QString kCount = QStringLiteral("hc_sycs");
constexpr int kUseNoteLength = 32;

}  // namespace

TF_Qtxs_Jc::TF_Qtxs_Jc(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qtxs_Jc"));
    setWindowTitle(QStringLiteral("计次卡消费"));
    resize(760, 480);
    FormBuilder ui(this);
    FormBuilder member = ui.group("grpMember", QStringLiteral("会员信息"));
    FormGrid mg = member.grid(3);
    lHybh = member.make<QLabel>("lHybh");
    lHyname = member.make<QLabel>("lHyname");
    lHyfl = member.make<QLabel>("lHyfl");
    for (QLabel* l : {lHybh, lHyname, lHyfl}) l->setMinimumWidth(120);
    mg.pair(QStringLiteral("会员卡号："), lHybh);
    mg.pair(QStringLiteral("会员姓名："), lHyname);
    mg.pair(QStringLiteral("会员等级："), lHyfl);

    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    Q_Hyjc = new SqlRowModel(this);
    cxGrid1->setModel(Q_Hyjc);
    // The hidden id names the line in the updates and finds it again after a reload.
    cxGrid1->setColumns({GridColumn::tick(kTick, QStringLiteral("选择"), 40),
                         GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
                         GridColumn::text("g_name", "商品名称", 160), GridColumn::text("dw_name", "单位", 50),
                         GridColumn::number("hc_cs", "剩余次数", "0", 70).sum(),
                         GridColumn::number(kCount, "本次消费次数", "0", 90).sum().canEdit(),
                         GridColumn::text("hc_note", "备注", 140), GridColumn::hidden("id")});
    // The column name is ignored because the count is the one column declared editable; values of
    // a second editable column would be stored as counts.
    Q_Hyjc->setEditHandler(
        [this](int row, const QString&, const QVariant& value) { return takeCount(row, value.toString()); });
    ui.add(cxGrid1, 1);

    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(kUseNoteLength);
    KeyFilter::Install(tnote);
    chkrin = ui.make<QCheckBox>("chkrin");
    chkrin->setText(QStringLiteral("打印消费小票"));
    FormGrid g = ui.grid(2);
    g.pair(QStringLiteral("备注："), tnote);
    g.pair(QString(), chkrin);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("返回(Esc)"));

    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Qtxs_Jc::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxGrid1, &DataGrid::currentRowChanged, this, [this](int) { followRow(); });
    Guarded::connect(cxGrid1->view(), &QTableView::clicked, this, [this](const QModelIndex& index) {
        // A click on the tick column writes to the table; a click elsewhere only settles whether
        // the count can be typed.
        if (Q_Hyjc->fields().value(index.column()) == kTick) return toggleTick(index.row());
        followRow();
    });
}

void TF_Qtxs_Jc::FormActivate() {
    // Copied on opening, so the queries and the confirmation stay with this member even if the
    // shared argument changes meanwhile.
    m_memberSn = Comm::argMode;
    lastNumber.clear();
    tnote->clear();
    // The left join still finds a member whose level has no row; the level label is then blank.
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.hy_bh, a.hy_name, b.hl_name FROM jxc_hyxx a LEFT JOIN jxc_hyfl b ON b.hl_sn = "
            "a.hl_sn WHERE a.hy_sn = ?"),
        {m_memberSn});
    lHybh->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_bh")));
    lHyname->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_name")));
    lHyfl->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hl_name")));
    loadLines();
    cxGrid1->setFocus();
}

// Reads the lines again and returns to the line keepId; 0, or an id no longer listed, selects the
// first row.
void TF_Qtxs_Jc::loadLines(qint64 keepId) {
    // The CASE reduces the tick to 0 or 1, a null counting as 0. A line whose uses have run out
    // drops from the list.
    Q_Hyjc->setQuery(
        QStringLiteral(
            "SELECT a.id, CASE WHEN COALESCE(a.hc_sele, 0) <> 0 THEN 1 ELSE 0 END AS hc_sele, a.g_sn, "
            "g.g_name, g.dw_name, a.hc_cs, COALESCE(a.hc_sycs, 0) AS hc_sycs, a.hc_note "
            "FROM jxc_hycs a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
            "WHERE a.hy_sn = ? AND a.hc_cs > 0 ORDER BY a.id"),
        {m_memberSn});
    Q_Hyjc->open();
    if (keepId == 0 || !cxGrid1->locate(QStringLiteral("id"), QString::number(keepId)))
        if (cxGrid1->rowCount() > 0) cxGrid1->setCurrentRow(0);
    // Called here as well as on a change of row, because a tick alters the editable state while
    // the row stays the same.
    followRow();
}

// Gives 0 for a row outside the list. The methods that write stop on it, and loadLines takes it as
// no line to return to.
qint64 TF_Qtxs_Jc::rowId(int row) const {
    return row < 0 || row >= cxGrid1->rowCount() ? 0 : Q_Hyjc->value(row, QStringLiteral("id")).toLongLong();
}

void TF_Qtxs_Jc::followRow() {
    // The count is typed only on a ticked line.
    const int row = cxGrid1->currentRow();
    // The editable state belongs to the whole column, so it has to be worked out again for
    // whichever row is current.
    const bool ticked = row >= 0 && row < cxGrid1->rowCount() && Q_Hyjc->value(row, kTick).toInt() != 0;
    cxGrid1->setColumnEditable(kCount, ticked);
}

void TF_Qtxs_Jc::toggleTick(int row) {
    const qint64 id = rowId(row);
    if (id == 0) return;
    const bool on = Q_Hyjc->value(row, kTick).toInt() == 0;
    // Only the tick is written. The count stays on the line when the tick is cleared and shows
    // again with the next one.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hycs SET hc_sele = ? WHERE id = ?"), {on ? 1 : 0, id});
    loadLines(id);
    if (!on) return;
    // Straight on to the count of the line just ticked.
    QTableView* view = cxGrid1->view();
    const int column = Q_Hyjc->fields().indexOf(kCount);
    // The row is asked from the grid after the reload, since the line may no longer stand at the
    // number passed in.
    const QModelIndex at = view->model()->index(cxGrid1->currentRow(), column);
    view->setCurrentIndex(at);
    view->setFocus();
}

bool TF_Qtxs_Jc::takeCount(int row, const QString& typed) {
    const qint64 id = rowId(row);
    if (id == 0 || Q_Hyjc->value(row, kTick).toInt() == 0) return false;
    int n = CountCardUse::TypedCount(typed);
    if (n < 0) {
        Prompt::Info(QStringLiteral("本次消费次数必须是0到999的整数！"));
        return false;
    }
    // With 5 uses left, typing 7 shows the message and stores 0, replacing any earlier count;
    // typing 5 is stored as it is.
    if (n > Q_Hyjc->value(row, QStringLiteral("hc_cs")).toInt()) {
        Prompt::Info(QStringLiteral("消费次数大于剩余次数！"));
        n = 0;
    }
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hycs SET hc_sycs = ? WHERE id = ?"), {n, id});
    loadLines(id);
    return true;
}

void TF_Qtxs_Jc::btnOKClick() {
    if (cxGrid1->rowCount() == 0) return;
    // When this says no, nothing is recorded and the lines are read again with the cursor kept on
    // its line.
    if (!CountCardUse::StockAllows(m_memberSn)) {
        loadLines(rowId(cxGrid1->currentRow()));
        return;
    }
    CountCardUse::Used used;
    // A Refusal shows its text and leaves the window open for another try; any other exception
    // leaves the method before lastNumber is set.
    try {
        used = CountCardUse::Record(m_memberSn, Comm::SanitizeInput(tnote->text().trimmed()));
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        loadLines(rowId(cxGrid1->currentRow()));
        return;
    }
    // Set before the message and the receipt, so the number is kept whatever becomes of those two.
    lastNumber = used.number;
    // After the commit: a slow gateway or printer changes nothing in the consumption.
    try {
        CountCardUse::SendMessage(m_memberSn, used.uses);
    } catch (const std::exception& e) {
        // A failed message is reported and the flow goes on to the receipt and accept().
        Guarded::report(e);
    }
    if (chkrin->isChecked()) {
        Report report;
        FrontDesk::printXp(report, used.number, 1);
    }
    accept();
}

#include "moc_Qtxs_Jc.cpp"
