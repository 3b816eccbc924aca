#include "purchasing/CgjhSele.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/CommArgs.h"
#include "core/CommNumbering.h"
#include "core/CommSanitize.h"
#include "core/CommSession.h"
#include "core/CommSettings.h"
#include "core/CommTransaction.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "purchasing/PurchasePrice.h"

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

LineEditorSetup purchaseLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Cgjh_Sele");
    s.caption = QStringLiteral("商品信息(采购进货)");
    s.historyColumns = {
        {"j_jhrq", "供货日期", F::Text, 95},
        {"j_sn", "单据号", F::Text, 130},
        {"jh_dj", "采购单价", F::Price, 80, S::Cost},
        {"jh_sl", "数量", F::Qty, 70, S::Always, false, GridColumn::Footer::Sum},
        {"jh_zje", "总金额", F::Amount, 90, S::Cost},
    };
    s.quoteColumns = {
        {"gb_bjrq", "报价日期", F::Text, 95},        {"gb_bj", "报价", F::Price, 75, S::Cost},
        {"g_jj", "预设进价", F::Price, 75, S::Cost}, {"g_sj", "预设售价", F::Price, 75, S::SalePrice},
        {"u_name", "报价人", F::Text, 70},           {"gb_note", "备注", F::Text, 120},
    };
    return s;
}

const QString kModeNew = QStringLiteral("cgjh_new");
const QString kModeAdd = QStringLiteral("cgjh_add");
const QString kModeBasket = QStringLiteral("cgjh_modi");
const QString kModeWorking = QStringLiteral("cgjh");
const QString kModePendingLine = QStringLiteral("cgjh_modish");

}  // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent) : LineEditor(purchaseLineSetup(), parent) {}

TF_Cgjh_Sele* F_Cgjh_Sele() { return Kept<TF_Cgjh_Sele>::get(); }

void TF_Cgjh_Sele::setSource(DocumentWindow* window, qint64 basketRowId) {
    m_window = window;
    m_basketRow = basketRowId;
}

void TF_Cgjh_Sele::FormActivate() {
    m_mode = Comm::argMode;
    m_goodsSn = Comm::argGoodsSn;
    m_lineId = 0;
    DocumentWindow* w = m_window;

    // Warehouse and supplier: the pending receipt under the cursor, or the receipt being entered.
    seleCkSn.clear();
    seleGhsSn = Comm::argGhsSn;
    if (w && Comm::argDocKind == QLatin1String("cgjhsh")) {
        const int row = w->cxGrid2->currentRow();
        seleCkSn = row < 0 ? QString() : w->pendingModel()->text(row, QStringLiteral("ck_sn"));
        seleGhsSn = row < 0 ? QString() : w->pendingModel()->text(row, QStringLiteral("ghs_sn"));
    } else if (w) {
        seleCkSn = KeyedCombo::currentKey(w->comCk);
    }

    const DBO::Rows goods = showGoods(m_goodsSn, seleCkSn);
    const QString priceColumn = Purchasing::PurchasePriceColumn();
    LineMath::Line l = figures();
    l.dj = goods.isEmpty() ? 0 : goods.num(0, priceColumn);
    l.dzl = 1;

    // The last ten audited purchases of the goods, from this supplier unless the setting says all.
    const bool ownSupplier = Comm::settings.showSupplierHistory();
    QString history = QStringLiteral(
        "SELECT b.j_jhrq, a.j_sn, a.jh_dj, a.jh_sl, a.jh_zje, a.id FROM jxc_jhsp a "
        "JOIN jxc_jhd b ON b.j_sn = a.j_sn WHERE b.j_status = 1 AND a.g_sn = ?");
    DBO::Params historyParams{m_goodsSn};
    if (ownSupplier) {
        history += QStringLiteral(" AND b.ghs_sn = ?");
        historyParams << seleGhsSn;
    }
    history += QStringLiteral(" ORDER BY a.j_sn DESC, a.id DESC LIMIT 10");
    openHistory(history, historyParams);
    openQuotes(QStringLiteral(
                   "SELECT a.id, a.gb_bjrq, a.gb_bj, g.g_jj, g.g_sj, u.u_name, a.gb_note FROM jxc_ghsbj a "
                   "LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn LEFT JOIN jxc_user u ON u.u_sn = a.u_sn "
                   "WHERE a.g_sn = ? AND a.ghs_sn = ? ORDER BY a.id LIMIT 10"),
               {m_goodsSn, seleGhsSn}, true);

    // The mode's figures.
    if (m_mode == kModeAdd || m_mode == kModeNew) {
        l.dzl = 1;
        l.tax = Comm::settings.defaultTaxRate();
        showFigures(l);  // the quantity stays as the previous use left it
        tbz->clear();
    } else if (m_mode == kModeBasket) {
        fillFromRow(
            DBO::OpenSelectSql(QStringLiteral("SELECT ts_dj, ts_dzl, ts_sl, ts_tax, ts_taxdj, ts_note "
                                              "FROM jxc_tempspxf WHERE id = ?"),
                               {m_basketRow}),
            QStringLiteral("ts_"), QStringLiteral("ts_note"));
    } else if (w && (m_mode == kModeWorking || m_mode == kModePendingLine)) {
        const bool pending = m_mode == kModePendingLine;
        DataGrid* grid = pending ? w->cxGrid3 : w->cxGrid1;
        const SqlRowModel* model = pending ? w->pendingLinesModel() : w->linesModel();
        const int row = grid->currentRow();
        m_lineId = row < 0 ? 0 : model->text(row, QStringLiteral("id")).toLongLong();
        fillFromRow(DBO::OpenSelectSql(QStringLiteral("SELECT jh_dj, jh_dzl, jh_sl, jh_tax, jh_taxdj, jh_bz "
                                                      "FROM jxc_jhsp WHERE id = ?"),
                                       {m_lineId}),
                    QStringLiteral("jh_"), QStringLiteral("jh_bz"));
    } else {
        showFigures(l);
    }

    taxPriceFromPrice();
    applyFormatsAndRights();
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Cgjh_Sele::fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark) {
    if (row.isEmpty()) return;
    LineMath::Line l;
    l.dj = row.num(0, prefix + QStringLiteral("dj"));
    l.dzl = row.num(0, prefix + QStringLiteral("dzl"));
    l.sl = row.num(0, prefix + QStringLiteral("sl"));
    l.tax = row.num(0, prefix + QStringLiteral("tax"));
    l.taxdj = row.num(0, prefix + QStringLiteral("taxdj"));
    showFigures(l);
    tbz->setText(row.text(0, remark));
}

void TF_Cgjh_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    if (typed.sl == 0) {
        Prompt::Info(QStringLiteral("数量不能为0！"));
        return;
    }
    const LineMath::Line l = LineMath::Confirmed(typed, true);
    showFigures(l);
    write(l, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

void TF_Cgjh_Sele::write(const LineMath::Line& l, const QString& remark) {
    DocumentWindow* w = m_window;
    const double received = Comm::settings.goodsReceiptOn() ? 0 : l.sl;
    const DBO::Params values{l.dj, l.sl, l.zje, l.je, l.tax, l.taxdj, l.taxje, l.dzl};
    const QString lineSets = QStringLiteral(
        "jh_dj = ?, jh_sl = ?, jh_zje = ?, jh_je = ?, jh_tax = ?, jh_taxdj = ?, jh_taxje = ?, jh_dzl = ?, "
        "jh_rksl = ?, jh_bz = ?");

    if (m_mode == kModeAdd || m_mode == kModeBasket) {
        Comm::Transaction tx;
        if (m_mode == kModeAdd)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_tempspxf (ts_dj, ts_sl, ts_zje, ts_je, ts_tax, ts_taxdj, "
                               "ts_taxje, ts_dzl, ts_note, g_sn, a_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values + DBO::Params{remark, m_goodsSn, Comm::adminName});
        else
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_je = ?, "
                               "ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, ts_dzl = ?, ts_note = ? "
                               "WHERE id = ?"),
                values + DBO::Params{remark, m_basketRow});
        tx.commit();
        return;
    }
    if (!w) return;

    if (m_mode == kModeNew) {
        const QString before = w->currentDocNo;
        try {
            Comm::Transaction tx;
            // Another operator may have started lines under the shown number meanwhile.
            w->takeFreshNumberIfHeld();
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_jhsp (jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, "
                               "jh_taxje, jh_dzl, jh_rksl, jh_bz, jh_qxsl, j_sn, g_sn, a_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
                values + DBO::Params{received, remark, w->currentDocNo, m_goodsSn, Comm::adminName});
            tx.commit();
        } catch (...) {
            // Nothing landed: the window goes back to the number its lines still stand under.
            if (w->currentDocNo != before) {
                w->currentDocNo = before;
                w->jsn->setText(before);
            }
            w->openGridViewData(before);
            throw;
        }
        w->openGridViewData(w->currentDocNo);
        if (w->cxGrid1->rowCount() > 0) w->cxGrid1->setCurrentRow(w->cxGrid1->rowCount() - 1);
        w->showLineButtons();
        return;
    }

    if (m_lineId == 0) return;
    if (m_mode == kModeWorking) {
        Comm::Transaction tx;
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET ") + lineSets + QStringLiteral(" WHERE id = ?"),
                         values + DBO::Params{received, remark, m_lineId});
        tx.commit();
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kModePendingLine) {
        {
            Comm::Transaction tx;
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET ") + lineSets +
                                 QStringLiteral(", a_name = ? WHERE id = ?"),
                             values + DBO::Params{received, remark, Comm::adminName, m_lineId});
            w->updateCheckShdjYfje();
            tx.commit();
        }
        w->reloadPending(QString::number(m_lineId));
    }
}

namespace Purchasing {

bool OpenCgjhSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    TF_Cgjh_Sele& editor = *F_Cgjh_Sele();
    editor.setSource(&window, basketRowId);
    Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goodsSn}, {Comm::argDocKind, docKind}};
    return Modal::Show(editor) == QDialog::Accepted;
}

}  // namespace Purchasing

#include "moc_CgjhSele.cpp"
