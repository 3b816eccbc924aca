/*
 * Edits one line of a customer return and stores it either in the operator's basket, jxc_tempspxf,
 * or in an existing return line of jxc_xsthsp. FormActivate settles the mode, warehouse, member
 * and date, loads the starting figures and fills the history lists. btnOKClick then refuses a zero
 * quantity, takes the cost and hands the figures to write, which picks the statement by mode. They
 * share m_mode, seleCkSn, seleDate and m_lineId, so FormActivate has to run before a confirm.
 */
#include "sales/XsthSele.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "sales/SalesLines.h"

namespace {

// The first two modes work on jxc_tempspxf, the last two on jxc_xsthsp.
const QString kModeAdd = QStringLiteral("xsth_add");
const QString kModeBasket = QStringLiteral("xsth_modi");
const QString kModeWorking = QStringLiteral("xsth");
const QString kModePendingLine = QStringLiteral("xsth_modish");

LineEditorSetup returnLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Xsth_Sele");
    s.caption = QStringLiteral("商品信息(销售退货)");
    s.priceCaption = QStringLiteral("退货单价：");
    s.priceRight = PriceRight::SalePrice;
    s.kindTag = QStringLiteral("xs");
    s.lastPrice = false;
    s.total = false;
    s.negativeQuantity = true;  // only 0 is refused
    s.remarkLimit = 60;
    Sales::SetSaleHistoryTabs(s);
    // The object names set here are the only link to the constructor, which finds both widgets by
    // them.
    s.moreRows = [](QWidget* parent, QGridLayout* f, int row) {
        auto* retail = new NumberEdit(parent);
        retail->setObjectName(QStringLiteral("tlsj"));
        retail->setReadOnly(true);
        QLabel* caption = GoodsPanel::caption(QStringLiteral("零售价："), parent);
        caption->setObjectName(QStringLiteral("LLsj"));
        f->addWidget(caption, row, 0);
        f->addWidget(retail, row, 1);
    };
    return s;
}

}  // namespace

// The extra row must exist by the time this body runs. If a name here and in returnLineSetup
// differ, the pointer stays null and FormActivate fails on it.
TF_Xsth_Sele::TF_Xsth_Sele(QWidget* parent) : DocLineEditor(returnLineSetup(), parent) {
    tlsj = findChild<NumberEdit*>(QStringLiteral("tlsj"));
    m_retailRow[0] = findChild<QLabel*>(QStringLiteral("LLsj"));
    m_retailRow[1] = tlsj;
}

TF_Xsth_Sele* F_Xsth_Sele() { return Kept<TF_Xsth_Sele>::get(); }

void TF_Xsth_Sele::FormActivate() {
    takeMode();
    DocumentWindow* w = m_window;
    // The return: the pending one under the cursor (argDocKind "xsthsh") or the one being entered.
    seleCkSn = w ? w->pickWarehouse() : QString();
    const QString member = w ? w->pickParty() : QString();
    seleDate = w ? w->pickDate().left(10) : Comm::Clock::todayText();

    const DBO::Rows goods = showGoods(m_goodsSn, seleCkSn);
    // Starting figures: the preset price, quantity 1 and rate 1, with 0 as the price when the
    // goods are not found. They stay in place if no stored row turns up below.
    LineMath::Line l;
    l.dj = goods.isEmpty() ? 0 : goods.num(0, "g_sj");
    l.sl = 1;
    l.dzl = 1;
    tlsj->setValue(goods.isEmpty() ? 0 : goods.num(0, "g_lsj"));
    tbz->clear();
    DBO::Rows row;
    QString prefix = QStringLiteral("th_"), remark = QStringLiteral("th_bz");
    // A new line starts at the default tax rate, unlike the picker's direct add, which stores tax
    // 0.
    if (m_mode == kModeAdd) {
        l.tax = Comm::settings.defaultTaxRate();
        if (Comm::settings.salePriceKind() == 1) l.dj = Comm::DefaultSalePrice(m_goodsSn).toDouble();
    } else if (m_mode == kModeBasket) {
        // The operator's name is matched along with the id, so a basket row of another operator is
        // not loaded.
        row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                                 {m_basketRow, Comm::adminName});
        prefix = QStringLiteral("ts_");
        remark = QStringLiteral("ts_note");
    } else if (w && (m_mode == kModeWorking || m_mode == kModePendingLine)) {
        // Kept in m_lineId so that write updates the line loaded here without asking for the
        // cursor again.
        m_lineId = lineUnderCursor(m_mode == kModePendingLine);
        row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_xsthsp WHERE id = ?"), {m_lineId});
    }
    // Both tables share column endings, so the prefix selects the set: "dj" reads ts_dj from the
    // basket and th_dj from a return line. The remark breaks the pattern (ts_note, th_bz) and has
    // its own variable.
    if (!row.isEmpty()) {
        l.dj = row.num(0, prefix + QStringLiteral("dj"));
        l.sl = row.num(0, prefix + QStringLiteral("sl"));
        l.dzl = row.num(0, prefix + QStringLiteral("dzl"));
        l.tax = row.num(0, prefix + QStringLiteral("tax"));
        tlsj->setValue(row.num(0, prefix + QStringLiteral("lsj")));
        tbz->setText(row.text(0, remark));
    }
    // The stored tax price is not among the columns read above; it is worked out again after these
    // figures are up.
    showFigures(l);
    // The tax-inclusive price always follows price and rate at the opening.
    taxPriceFromPrice();

    // The goods' last audited sales (to this member when the setting says so) and the member's first
    // quotes, oldest first; the quote tab never comes to the front.
    Sales::OpenSaleHistory(m_goodsSn, member, 10,
                           [this](const QString& sql, const DBO::Params& p) { openHistory(sql, p); });
    // The inner joins leave out a quote whose goods or user row no longer exists.
    openQuotes(QStringLiteral("SELECT b.id, b.kb_bjrq, b.kb_bj, a.g_jj, a.g_sj, c.u_name, b.kb_note "
                              "FROM jxc_khbj b JOIN jxc_goods a ON a.g_sn = b.g_sn "
                              "JOIN jxc_user c ON c.u_sn = b.u_sn "
                              "WHERE b.g_sn = ? AND b.kh_sn = ? ORDER BY b.id LIMIT 10"),
               {m_goodsSn, member}, false);
    pageControl->setCurrentIndex(0);

    // Runs before the price field is enabled or disabled below, so that later line has the last
    // word on tdj.
    applyFormatsAndRights();
    Comm::ApplyAmountFormat(tlsj);
    // A sale-price viewer changes the price only where the settings let sale prices change.
    tdj->setEnabled(!CanSeePrices(PriceRight::SalePrice) || Comm::settings.salePriceEditable());
    // Hiding the row affects the display only: write still stores the value held in tlsj.
    for (QWidget* c : m_retailRow) c->setVisible(Comm::settings.retailPriceOn());
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Xsth_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    // Returns before accept, so nothing is written. A negative quantity passes.
    if (typed.sl == 0) return Prompt::Info(QStringLiteral("数量不能为0！"));
    // Read again on every confirm, so editing an old line replaces its stored cost with the one
    // found now for the return's date.
    const double cost = Comm::CostPriceAt(m_goodsSn, seleCkSn, seleDate);
    const LineMath::Line l = LineMath::Confirmed(typed, false);
    {
        // The fields are set to the confirmed figures, the same ones write stores. The inner block
        // ends the pause before the write.
        Pause pause(*this);
        showFigures(l);
    }
    write(l, cost, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

void TF_Xsth_Sele::write(const LineMath::Line& l, double cost, const QString& remark) {
    // Bound by position: these eleven values must keep the column order of all three statements
    // below, with the retail price following as the twelfth. The last one is the line's cost, so
    // quantity 3 at cost 2.5 gives 7.5.
    const DBO::Params values{l.dj,
                             l.sl,
                             l.dzl,
                             remark,
                             l.zje,
                             l.je,
                             l.tax,
                             l.taxdj,
                             l.taxje,
                             cost,
                             LineMath::RoundedAmount(l.sl * cost)};
    if (m_mode == kModeAdd) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (ts_dj, ts_sl, ts_dzl, ts_note, ts_zje, ts_je, ts_tax, "
                           "ts_taxdj, ts_taxje, ts_cbj, ts_zcb, ts_lsj, g_sn, a_name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values + DBO::Params{tlsj->value(), m_goodsSn, Comm::adminName});
        return;
    }
    if (m_mode == kModeBasket) {
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_dzl = ?, ts_note = ?, "
                           "ts_zje = ?, ts_je = ?, ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, "
                           "ts_cbj = ?, ts_zcb = ?, ts_lsj = ? WHERE id = ? AND a_name = ?"),
            values + DBO::Params{tlsj->value(), m_basketRow, Comm::adminName});
        return;
    }
    DocumentWindow* w = m_window;
    if (!w || m_lineId == 0) return;
    // Holds the SET part only; each branch must append its own WHERE, or every return line would
    // be changed.
    const QString update = QStringLiteral(
        "UPDATE jxc_xsthsp SET th_dj = ?, th_sl = ?, th_dzl = ?, th_bz = ?, th_zje = ?, th_je = ?, "
        "th_tax = ?, th_taxdj = ?, th_taxje = ?, th_cbj = ?, th_zcb = ?, th_lsj = ?");
    if (m_mode == kModeWorking) {
        DBO::ExecSqlText(update + QStringLiteral(" WHERE id = ?"),
                         values + DBO::Params{tlsj->value(), m_lineId});
        // The grid is reloaded first, then the cursor is put back on the edited line by its id.
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kModePendingLine) {
        // A pending line also takes the current operator's name, which is bound before the id to
        // match the statement.
        writePendingLine(update + QStringLiteral(", a_name = ? WHERE id = ?"),
                         values + DBO::Params{tlsj->value(), Comm::adminName, m_lineId});
    }
}

#include "moc_XsthSele.cpp"
