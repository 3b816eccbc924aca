#include "purchasing/CgthSele.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/CommArgs.h"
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

LineEditorSetup returnLineSetup() {
    using F = DocColumn::Format;
    using S = ShownWhen;
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Cgth_Sele");
    s.caption = QStringLiteral("商品信息(采购退货)");
    s.priceCaption = QStringLiteral("退货单价：");
    s.lastPrice = false;
    s.total = false;
    s.negativeQuantity = true;  // the confirm refuses what is not above 0
    s.remarkLimit = 60;
    s.historyColumns = {
        {"j_jhrq", "供货日期", F::Text, 95},
        {"j_sn", "单据号", F::Text, 130},
        {"jh_dj", "采购单价", F::Price, 80, S::Cost},
        {"jh_sl", "数量", F::Qty, 70, S::Always, false, GridColumn::Footer::Sum},
        {"jh_zje", "总金额", F::Amount, 90, S::Cost},
    };
    // The preset sale price follows the cost right here: the whole list is about costs.
    s.quoteColumns = {
        {"gb_bjrq", "报价日期", F::Text, 95},        {"gb_bj", "报价", F::Price, 75, S::Cost},
        {"g_jj", "预设进价", F::Price, 75, S::Cost}, {"g_sj", "预设售价", F::Price, 75, S::Cost},
        {"u_name", "报价人", F::Text, 70},           {"gb_note", "备注", F::Text, 120},
    };
    return s;
}

const QString kReturnAdd = QStringLiteral("cgth_add");
const QString kReturnBasket = QStringLiteral("cgth_modi");
const QString kReturnWorking = QStringLiteral("cgth");
const QString kReturnPendingLine = QStringLiteral("cgth_modish");

}  // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent) : LineEditor(returnLineSetup(), parent) {}

TF_Cgth_Sele* F_Cgth_Sele() { return Kept<TF_Cgth_Sele>::get(); }

void TF_Cgth_Sele::setSource(DocumentWindow* window, qint64 basketRowId) {
    m_window = window;
    m_basketRow = basketRowId;
}

void TF_Cgth_Sele::FormActivate() {
    m_mode = Comm::argMode;
    m_goodsSn = Comm::argGoodsSn;
    m_lineId = 0;
    DocumentWindow* w = m_window;

    seleCkSn.clear();
    seleGhsSn = Comm::argGhsSn;
    if (w && Comm::argDocKind == QLatin1String("cgthsh")) {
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

    QString history = QStringLiteral(
        "SELECT b.j_jhrq, a.j_sn, a.jh_dj, a.jh_sl, a.jh_zje, a.id FROM jxc_jhsp a "
        "JOIN jxc_jhd b ON b.j_sn = a.j_sn WHERE b.j_status = 1 AND a.g_sn = ?");
    DBO::Params historyParams{m_goodsSn};
    if (Comm::settings.showSupplierHistory()) {
        history += QStringLiteral(" AND b.ghs_sn = ?");
        historyParams << seleGhsSn;
    }
    history += QStringLiteral(" ORDER BY a.j_sn DESC, a.id DESC LIMIT 10");
    openHistory(history, historyParams);
    openQuotes(QStringLiteral(
                   "SELECT a.id, a.gb_bjrq, a.gb_bj, g.g_jj, g.g_sj, u.u_name, a.gb_note FROM jxc_ghsbj a "
                   "LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn LEFT JOIN jxc_user u ON u.u_sn = a.u_sn "
                   "WHERE a.g_sn = ? AND a.ghs_sn = ? ORDER BY a.id LIMIT 10"),
               {m_goodsSn, seleGhsSn}, false);

    DBO::Rows row;
    if (m_mode == kReturnBasket) {
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT ts_dj AS dj, ts_dzl AS dzl, ts_sl AS sl, ts_tax AS tax, "
                           "ts_taxdj AS taxdj, ts_note AS bz FROM jxc_tempspxf WHERE id = ?"),
            {m_basketRow});
    } else if (w && (m_mode == kReturnWorking || m_mode == kReturnPendingLine)) {
        const bool pending = m_mode == kReturnPendingLine;
        DataGrid* grid = pending ? w->cxGrid3 : w->cxGrid1;
        const SqlRowModel* model = pending ? w->pendingLinesModel() : w->linesModel();
        const int r = grid->currentRow();
        m_lineId = r < 0 ? 0 : model->text(r, QStringLiteral("id")).toLongLong();
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT th_dj AS dj, th_dzl AS dzl, th_sl AS sl, th_tax AS tax, "
                           "th_taxdj AS taxdj, th_bz AS bz FROM jxc_thsp WHERE id = ?"),
            {m_lineId});
    }
    if (!row.isEmpty()) {
        l.dj = row.num(0, "dj");
        l.dzl = row.num(0, "dzl");
        l.sl = row.num(0, "sl");
        l.tax = row.num(0, "tax");
        tbz->setText(row.text(0, "bz"));
    } else {
        // A new pick: no discount, the default tax rate; the quantity stays as the last use left it.
        l.dzl = 1;
        l.tax = Comm::settings.defaultTaxRate();
        if (l.sl == 0) l.sl = 1;
        tbz->clear();
    }
    showFigures(l);
    taxPriceFromPrice();
    applyFormatsAndRights();
    pageControl->setCurrentIndex(0);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Cgth_Sele::historyChosen(int row) {
    LineMath::Line l = figures();
    l.dj = Q_JhLs->text(row, QStringLiteral("jh_dj")).toDouble();
    l.sl = Q_JhLs->text(row, QStringLiteral("jh_sl")).toDouble();
    l.tax = 0;
    l.taxdj = l.dj;
    Pause pause(*this);
    showFigures(l);
}

void TF_Cgth_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    if (typed.sl <= 0) return Prompt::Info(QStringLiteral("数量不能为0或负数！"));
    // The whole stock of the warehouse, as shown; other lines of the return are not deducted.
    const double stock = lblKc->text().toDouble();
    if (typed.sl > stock) {
        if (!Comm::settings.issueAtZeroStock())
            return Prompt::Info(QStringLiteral("库存数量小于退货数量，不能退货！"));
        if (!Prompt::Ask(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"))) return;
    }
    const LineMath::Line l = LineMath::Confirmed(typed, false);
    {
        Pause pause(*this);
        showFigures(l);
    }
    write(l, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

void TF_Cgth_Sele::write(const LineMath::Line& l, const QString& remark) {
    const DBO::Params values{l.dj, l.sl, l.zje, l.je, l.tax, l.taxdj, l.taxje, l.dzl, remark};
    if (m_mode == kReturnAdd || m_mode == kReturnBasket) {
        Comm::Transaction tx;
        if (m_mode == kReturnAdd)
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_tempspxf (ts_dj, ts_sl, ts_zje, ts_je, ts_tax, "
                                            "ts_taxdj, ts_taxje, ts_dzl, ts_note, g_sn, a_name) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values + DBO::Params{m_goodsSn, Comm::adminName});
        else
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_je = ?, "
                               "ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, ts_dzl = ?, ts_note = ? "
                               "WHERE id = ?"),
                values + DBO::Params{m_basketRow});
        tx.commit();
        return;
    }
    DocumentWindow* w = m_window;
    if (!w || m_lineId == 0) return;
    const QString sets = QStringLiteral(
        "UPDATE jxc_thsp SET th_dj = ?, th_sl = ?, th_zje = ?, th_je = ?, th_tax = ?, th_taxdj = ?, "
        "th_taxje = ?, th_dzl = ?, th_bz = ?");
    if (m_mode == kReturnWorking) {
        DBO::ExecSqlText(sets + QStringLiteral(" WHERE id = ?"), values + DBO::Params{m_lineId});
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kReturnPendingLine) {
        {
            Comm::Transaction tx;
            DBO::ExecSqlText(sets + QStringLiteral(", a_name = ? WHERE id = ?"),
                             values + DBO::Params{Comm::adminName, m_lineId});
            w->updateCheckShdjYfje();
            tx.commit();
        }
        w->reloadPending(QString::number(m_lineId));
    }
}

namespace Purchasing {

bool OpenCgthSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    TF_Cgth_Sele& editor = *F_Cgth_Sele();
    editor.setSource(&window, basketRowId);
    Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goodsSn}, {Comm::argDocKind, docKind}};
    return Modal::Show(editor) == QDialog::Accepted;
}

}  // namespace Purchasing

#include "moc_CgthSele.cpp"
