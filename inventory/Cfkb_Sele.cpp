/*
 * Edits one component line of a split or bundle, with one dialog class serving both kinds.
 * ShowCfkbLine hands over the row, date and warehouse, FormActivate loads the line according to
 * argMode, and btnOKClick checks it and writes it to the operator's basket or the document's line
 * table. argMode and argGoodsSn are shared state read both on loading and on saving, so they must
 * stay unchanged while the dialog is open.
 */
#include "inventory/Cfkb_Sele.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

// Example: quantity 3 at 1.234 makes 3.702, which becomes 3.70 when totals have their own setting
// of 2 decimals, and stays 3.702 under the six-decimal rule.
double CfkbLineTotal(double quantity, double price) {
    if (Comm::settings.ownTotalDecimals())
        return Comm::RoundAmount(quantity * price + 0.000000001, Comm::settings.totalDecimals());
    return Comm::RoundAmount(quantity * price, 6);
}

CfkbLineDialog::CfkbLineDialog(bool split, QWidget* parent) : FormBase(parent), m_split(split) {
    setObjectName(split ? QStringLiteral("TF_Cfkb_Sele") : QStringLiteral("TF_Cfkb_Sele2"));
    setWindowTitle(split ? QStringLiteral("商品信息(商品拆分)") : QStringLiteral("商品信息(商品捆绑)"));
    FormBuilder ui(this);
    goods = new GoodsPanel(this, split ? QStringLiteral("预设进价：") : QString());
    goods->setObjectName(QStringLiteral("pnlGoods"));
    ui.add(goods);
    FormGrid g = ui.grid(2);
    tdj = ui.make<NumberEdit>("tdj");
    tsl = ui.make<NumberEdit>("tsl");
    // Only a split line may be negative; btnOKClick applies the same rule again.
    tsl->setNegativeAllowed(split);
    g.pair(split ? QStringLiteral("拆分成本：") : QStringLiteral("捆绑成本："), tdj);
    g.pair(split ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), tsl);
    // A bundle has no receiving warehouse, so comCk and lblNote stay null there and code shared by
    // both kinds must test for that.
    if (split) {
        comCk = ui.make<QComboBox>("comCk");
        g.pair(QStringLiteral("入库仓库："), comCk);
        lblNote = ui.make<QLabel>("lblNote");
        lblNote->setText(QStringLiteral("拆分成本是拆分商品的成本价"));
        ui.add(lblNote);
        Guarded::connect(comCk, &QComboBox::currentIndexChanged, this, &CfkbLineDialog::comCkChange);
    }
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &CfkbLineDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The row a mode edits: its price, quantity and warehouse.
DBO::Rows editedRow(bool split, const QString& mode, qint64 id) {
    // Both queries return the aliases dj, sl and ck_sn, so FormActivate needs no knowledge of the
    // table. The basket keeps the warehouse in ghs_sn, and its rows are matched on the operator as
    // well as the id.
    const QString p = split ? QStringLiteral("cf_") : QStringLiteral("kb_");
    if (mode == QLatin1String("cfkb_modi"))
        return DBO::OpenSelectSql(
            QStringLiteral("SELECT ts_dj AS dj, ts_sl AS sl, ghs_sn AS ck_sn FROM jxc_tempspxf "
                           "WHERE id = ? AND a_name = ?"),
            {id, Comm::adminName});
    return DBO::OpenSelectSql(QStringLiteral("SELECT %1dj AS dj, %1sl AS sl, ck_sn FROM %2 WHERE id = ?")
                                  .arg(p, split ? QStringLiteral("jxc_cfsp") : QStringLiteral("jxc_kbsp")),
                              {id});
}

}  // namespace

void CfkbLineDialog::FormActivate() {
    // Filling comCk and selecting an entry fire comCkChange; the flag holds it back so that it
    // cannot replace a loaded price.
    m_loading = true;
    // The dialog object is kept between showings, so the result of the previous one must be
    // cleared.
    wrote = false;
    const QString mode = Comm::argMode;
    const DBO::Rows row = mode == QLatin1String("cfkb_add") ? DBO::Rows() : editedRow(m_split, mode, rowId);
    const QString rowCk = row.isEmpty() ? QString() : row.text(0, "ck_sn");
    // A bundle takes its warehouse from the picker for basket rows and from the row itself for
    // document lines. A split starts without one and gets it below, from the combo or the saved
    // row.
    m_lineCkSn =
        m_split
            ? QString()
            : (mode == QLatin1String("cfkb_add") || mode == QLatin1String("cfkb_modi") ? pickerCkSn : rowCk);
    const DBO::Rows g = goods->show(Comm::argGoodsSn, m_lineCkSn);
    if (m_split) {
        // Before a warehouse is chosen the stock shown is the goods' total.
        goods->lblKc->setText(Comm::NumText(
            g.isEmpty() ? 0
                        : DBO::QueryDouble(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = ?"),
                                           {Comm::argGoodsSn})));
        Comm::FillDocumentWarehouseCombo(comCk);
    }
    // A starting price only: a new line replaces it with the cost at the document date, an
    // existing line with its saved price.
    tdj->setValue(g.isEmpty() ? 0 : g.num(0, "g_pjjj"));
    if (mode == QLatin1String("cfkb_add")) {
        tsl->setValue(1);
        if (m_split) {
            // The flag has to drop before the direct call, or comCkChange would return at once and
            // the new line would have neither a warehouse nor its cost.
            m_loading = false;
            comCkChange();
        } else {
            tdj->setValue(Comm::CostPriceAt(Comm::argGoodsSn, m_lineCkSn, lineDate));
        }
    } else if (!row.isEmpty()) {
        tdj->setValue(row.num(0, "dj"));
        tsl->setValue(row.num(0, "sl"));
        if (m_split) {
            // The flag is still set here, so selecting the saved warehouse leaves the saved price
            // alone; m_lineCkSn therefore has to be set by hand.
            KeyedCombo::selectKey(comCk, rowCk);
            m_lineCkSn = rowCk;
        }
    }
    Comm::ApplyAmountFormat(tdj);
    Comm::ApplyQtyFormat(tsl);
    tdj->setVisible(Comm::canSeeCost);
    goods->setLastPriceVisible(Comm::canSeeCost);
    tsl->setFocus();
    tsl->selectAll();
    m_loading = false;
}

void CfkbLineDialog::comCkChange() {
    if (m_loading || !comCk) return;
    m_lineCkSn = Comm::CxComboKey(comCk, comCk->currentIndex());
    // Choosing another warehouse overwrites a price typed before, since cost is read per
    // warehouse.
    tdj->setValue(Comm::CostPriceAt(Comm::argGoodsSn, m_lineCkSn, lineDate));
    goods->lblKc->setText(Comm::StockQty(m_lineCkSn, Comm::argGoodsSn));
}

void CfkbLineDialog::btnOKClick() {
    // Must come before value() is read, so that the check and the total work on what was typed.
    tdj->takeTyped();
    tsl->takeTyped();
    const double sl = tsl->value();
    const double dj = tdj->value();
    if (m_split) {
        if (sl == 0) return Prompt::Info(QStringLiteral("数量不能为0！"));
        m_lineCkSn = Comm::CxComboKey(comCk, comCk->currentIndex());
    } else {
        // The stock is read back from the label that goods->show filled for m_lineCkSn. With 5
        // shown, 5 passes and 6 is refused; text that is not a number counts as 0 and refuses the
        // line.
        if (sl <= 0) return Prompt::Info(QStringLiteral("数量不能为0或负数！"));
        // Each line is tested alone against the warehouse's stock.
        if (sl > goods->lblKc->text().toDouble())
            return Prompt::Info(QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
    }
    const double zje = CfkbLineTotal(sl, dj);
    const QString mode = Comm::argMode;
    const QString p = m_split ? QStringLiteral("cf_") : QStringLiteral("kb_");
    const QString table = m_split ? QStringLiteral("jxc_cfsp") : QStringLiteral("jxc_kbsp");
    if (mode == QLatin1String("cfkb_add")) {
        // ghs_sn carries the line's warehouse here, the same column editedRow reads back as ck_sn.
        DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"), {{"g_sn", Comm::argGoodsSn},
                                                                {"ts_dj", dj},
                                                                {"ts_sl", sl},
                                                                {"ts_zje", zje},
                                                                {"ts_dzl", 1.0},
                                                                {"a_name", Comm::adminName},
                                                                {"ghs_sn", m_lineCkSn}});
    } else if (mode == QLatin1String("cfkb_modi")) {
        // A bundle's basket row keeps the warehouse it was picked from.
        DBO::ExecSqlText(
            m_split ? QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ghs_sn = ? "
                                     "WHERE id = ? AND a_name = ?")
                    : QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ? "
                                     "WHERE id = ? AND a_name = ?"),
            m_split ? DBO::Params{dj, sl, zje, m_lineCkSn, rowId, Comm::adminName}
                    : DBO::Params{dj, sl, zje, rowId, Comm::adminName});
    } else {
        // An entry line or a pending line; the pending line becomes the current operator's.
        QString sql = QStringLiteral("UPDATE %1 SET %2dj = ?, %2sl = ?, %2zje = ?").arg(table, p);
        // Values are bound by position, so each optional column adds its text and its value
        // together, and the id goes last. A split line in mode cfkb_sh binds dj, sl, zje,
        // warehouse, operator, id.
        DBO::Params params{dj, sl, zje};
        if (m_split) {
            sql += QStringLiteral(", ck_sn = ?");
            params << m_lineCkSn;
        }
        if (mode == QLatin1String("cfkb_sh")) {
            sql += QStringLiteral(", a_name = ?");
            params << Comm::adminName;
        }
        DBO::ExecSqlText(sql + QStringLiteral(" WHERE id = ?"), params << rowId);
    }
    // Set after the write, so a refused or cancelled dialog reports false to the opener.
    wrote = true;
    accept();
}

void CfkbLineDialog::onSaveKey() { btnOKClick(); }

TF_Cfkb_Sele* F_Cfkb_Sele() { return Kept<TF_Cfkb_Sele>::get(); }
TF_Cfkb_Sele2* F_Cfkb_Sele2() { return Kept<TF_Cfkb_Sele2>::get(); }

bool ShowCfkbLine(bool split, qint64 rowId, const QString& lineDate, const QString& pickerCkSn) {
    // The two dialog classes are siblings, so one branch needs the cast to give the conditional a
    // common base type.
    CfkbLineDialog* d = split ? static_cast<CfkbLineDialog*>(F_Cfkb_Sele()) : F_Cfkb_Sele2();
    // These must be set before the showing because FormActivate reads them while loading.
    d->rowId = rowId;
    d->pickerCkSn = pickerCkSn;
    d->lineDate = lineDate;
    Modal::Show(*d);
    return d->wrote;
}

#include "moc_Cfkb_Sele.cpp"
