/*
 * Takes goods back against an earlier till sale. The working lines are rows of jxc_xsthsp under
 * returnNo and the operator's name; the grid only shows them and is read again after each change.
 * Enter in the sale number copies the sale's lines in, F3 and F4 drop a line or lower its
 * quantity, and F5 settles the refund and books it. returnNo and kept belong together: both are
 * set when a sale is loaded and renewed by startReturn, which runs on activation and after each
 * booking.
 */
#include "terminal/Posxs_Th.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GridRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"
#include "terminal/Posxs_Thje.h"

TF_Posxs_Th* F_Posxs_Th() { return Kept<TF_Posxs_Th>::get(); }

TF_Posxs_Th::TF_Posxs_Th(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Posxs_Th"));
    setWindowTitle(QStringLiteral("退货"));
    FormBuilder ui(this);
    FormBar top = ui.bar();
    gldjh = ui.make<QLabel>("gldjh");
    gldjh->setMinimumWidth(120);
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    top.pair(QStringLiteral("退货单号："), gldjh);
    txsdh = ui.make<QLineEdit>("txsdh");
    txsdh->setFixedWidth(150);
    KeyFilter::Install(txsdh);
    top.pair(QStringLiteral("销售单号(F6)："), txsdh);
    pos_xsrq = ui.make<QLabel>("pos_xsrq");
    pos_xsrq->setMinimumWidth(140);
    top.pair(QStringLiteral("销售日期："), pos_xsrq);
    hy_bh = ui.make<QLabel>("hy_bh");
    hy_bh->setMinimumWidth(90);
    top.pair(QStringLiteral("会员编号："), hy_bh);
    top.stretch();

    FormBar goods = ui.bar();
    tspbh = ui.make<QLineEdit>("tspbh");
    tspbh->setFixedWidth(160);
    goods.pair(QStringLiteral("商品编号/名称/简码(F2)："), tspbh);
    goods.stretch();
    btnDel = goods.button("btnDel", QStringLiteral("删除(F3)"));
    btnSl = goods.button("btnSl", QStringLiteral("数量(F4)"));
    btnOk = goods.button("btnOk", QStringLiteral("确定(F5)"));
    btnExit = goods.button("btnExit", QStringLiteral("退出(Esc)"));

    Q_Posth = new SqlRowModel(this);
    Q_Posth->setObjectName(QStringLiteral("Q_Posth"));
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    cxGrid1->setColumns({
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
        GridColumn::text(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn::text(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn::number(QStringLiteral("th_dj"), QStringLiteral("单价"), QString(), 80),
        GridColumn::number(QStringLiteral("th_zhje"), QStringLiteral("销售数量"), QString(), 80).sum(),
        GridColumn::number(QStringLiteral("th_sl"), QStringLiteral("退货数量"), QString(), 80).sum(),
        GridColumn::number(QStringLiteral("th_zje"), QStringLiteral("总金额"), QString(), 90).sum(),
        GridColumn::text(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 90),
    });
    cxGrid1->setModel(Q_Posth);
    // Cells cannot be edited in place, so quantities go through the panel, where btnOk2Click
    // checks their bounds.
    cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.add(cxGrid1, 1);

    // The panel is a child of the dialog outside its layout, so it floats over the grid;
    // btnSlClick places it each time it opens.
    RzPanel_Sl = new QFrame(this);
    RzPanel_Sl->setObjectName(QStringLiteral("RzPanel_Sl"));
    RzPanel_Sl->setFrameShape(QFrame::Panel);
    RzPanel_Sl->setAutoFillBackground(true);
    {
        FormBuilder sl(RzPanel_Sl);
        sl.margins(8);
        lSlName = sl.make<QLabel>("lSlName");
        sl.row(QStringLiteral("商品名称："), lSlName);
        lYsl = sl.make<QLabel>("lYsl");
        sl.row(QStringLiteral("原  数  量："), lYsl);
        txsl = sl.make<NumberEdit>("txsl");
        txsl->setDecimals(0);
        // Negative numbers are kept out here, but zero can still be entered and is refused in
        // btnOk2Click.
        txsl->setNegativeAllowed(false);
        txsl->setMinimumWidth(120);
        sl.row(QStringLiteral("新  数  量："), txsl);
        btnOk2 = sl.button("btnOk2", QStringLiteral("确定(F7)"));
        btnExit2 = sl.button("btnExit2", QStringLiteral("退出(Esc)"));
    }
    RzPanel_Sl->hide();
    resize(820, 480);

    txsdh->installEventFilter(this);
    Guarded::connect(tspbh, &QLineEdit::textChanged, this, [this] { tspbhChange(); });
    Guarded::connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    Guarded::connect(btnSl, &QPushButton::clicked, this, [this] { btnSlClick(); });
    Guarded::connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    Guarded::connect(btnOk2, &QPushButton::clicked, this, [this] { btnOk2Click(); });
    Guarded::connect(btnExit2, &QPushButton::clicked, this, [this] { btnExit2Click(); });
}

void TF_Posxs_Th::FormActivate() { startReturn(); }

void TF_Posxs_Th::startReturn() {
    // The old sale has to go together with its lines, because btnOkClick decides from kept whether
    // money may go back to a card.
    kept = {};
    returnNo = Comm::NextDocNo(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), QStringLiteral("XT"));
    gldjh->setText(returnNo);
    // This operator's lines of an abandoned return; another till's lines under the number stay.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = ?"),
                     {returnNo, Comm::adminName});
    txsdh->clear();
    {
        // Clearing the field would emit textChanged and run tspbhChange; the blocker prevents
        // that.
        const QSignalBlocker quiet(tspbh);
        tspbh->clear();
    }
    pos_xsrq->clear();
    hy_bh->clear();
    RzPanel_Sl->hide();
    // Needed because tspbhChange was kept quiet above: a leftover filter would hide lines of the
    // next sale.
    cxGrid1->clearFilter();
    openGridViewData(returnNo);
    // The first list takes prices and amounts, the second quantities. th_zhje belongs to the
    // second, as its column shows the quantity sold.
    Comm::ApplyNumberFormats(cxGrid1, {QStringLiteral("th_dj"), QStringLiteral("th_zje")},
                             {QStringLiteral("th_zhje"), QStringLiteral("th_sl")});
    txsdh->setFocus();
}

void TF_Posxs_Th::openGridViewData(const QString& number) {
    // Goods missing from jxc_goods still show their line, with empty names, thanks to the LEFT
    // JOIN. The order by id keeps lines in place when a quantity changes.
    Q_Posth->setQuery(
        QStringLiteral("SELECT t.*, g.g_name, g.gg_name, g.dw_name, g.g_jm, g.color_name FROM jxc_xsthsp t "
                       "LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.gl_djh = ? AND t.a_name = ? "
                       "ORDER BY t.id"),
        {number, Comm::adminName});
    Q_Posth->open();
    // F3 and F4 act on the current line: the first one until the cashier picks another.
    if (cxGrid1->currentRow() < 0 && Q_Posth->rowCount() > 0) cxGrid1->setCurrentRow(0);
    cxGrid1->refreshFooter();
}

bool TF_Posxs_Th::hasLines() const {
    // Asks the table and not the grid, so a filter that hides all rows does not make the return
    // look empty.
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = ?"),
                          {returnNo, Comm::adminName});
}

void TF_Posxs_Th::setPosxsd() {
    const PosReturn::Found f = PosReturn::FindSale(txsdh->text());
    if (!f.found) {
        Prompt::Info(QStringLiteral("该销售单不存在！"));
        txsdh->clear();
        pos_xsrq->clear();
        hy_bh->clear();
        txsdh->setFocus();
        return;
    }
    // A refused sale leaves the return as it was: its lines still go with the sale they came from.
    if (!f.refusal.isEmpty()) return Prompt::Info(f.refusal);
    // The number handed back replaces returnNo, so the label and the grid are refreshed only after
    // it. If the copy throws, returnNo and kept still both describe the earlier sale.
    returnNo = PosReturn::CopySaleLines(f.sale.saleNo, returnNo);
    hy_bh->setText(f.sale.memberNo);
    pos_xsrq->setText(f.sale.saleDate);
    kept = f.sale;
    gldjh->setText(returnNo);
    openGridViewData(returnNo);
}

void TF_Posxs_Th::tspbhChange() {
    if (!hasLines()) return;
    // Typing " ab " searches for "AB" in short code, name, number and specification. The filter
    // only hides rows; hidden lines remain part of the return and of its refund.
    const QString text = tspbh->text().trimmed().toUpper();
    if (text.isEmpty())
        cxGrid1->clearFilter();
    else
        cxGrid1->setFilter(GridFilter::anyOf({QStringLiteral("g_jm"), QStringLiteral("g_name"),
                                              QStringLiteral("g_sn"), QStringLiteral("gg_name")},
                                             text));
    cxGrid1->refreshFooter();
}

void TF_Posxs_Th::btnSlClick() {
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    lSlName->setText(cxGrid1->value(row, QStringLiteral("g_name")).toString());
    const double qty = cxGrid1->value(row, QStringLiteral("th_sl")).toDouble();
    // This text is more than a display: btnOk2Click reads it back as the upper bound, so it must
    // remain a plain number.
    lYsl->setText(Comm::NumText(qty));
    txsl->setValue(qty);
    // The size must be settled before centring, as it depends on the goods name. In a dialog 820
    // wide, a panel of 300 starts at 260.
    RzPanel_Sl->adjustSize();
    RzPanel_Sl->move((width() - RzPanel_Sl->width()) / 2, (height() - RzPanel_Sl->height()) / 2);
    RzPanel_Sl->show();
    RzPanel_Sl->raise();
    txsl->setFocus();
    txsl->selectAll();
}

void TF_Posxs_Th::btnOk2Click() {
    // F7 confirms while the cursor is still in the field, so the typed text is taken over before
    // value() is read.
    txsl->takeTyped();
    const double q = txsl->value();
    if (q <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0！"));
        txsl->setFocus();
        return;
    }
    // The bound is the line's return quantity as it stands: a lowered quantity cannot grow again.
    if (q > lYsl->text().toDouble()) {
        Prompt::Info(QStringLiteral("退货数量不能大于销售数量！"));
        txsl->setFocus();
        return;
    }
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    const QVariant id = cxGrid1->value(row, QStringLiteral("id"));
    // Amounts and cost are worked out again from the line's own rates, not scaled from the old
    // totals. With th_dj 10, th_dzl 0.9 and th_cbj 6, a quantity of 2 gives 18 for both amounts
    // and 12 for the cost. The quantity fills the first four question marks, the id the last.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthsp SET th_sl = ?, th_zje = th_dj * th_dzl * ?, "
                                    "th_je = th_dj * th_dzl * ?, th_zcb = th_cbj * ? WHERE id = ?"),
                     {q, q, q, q, id});
    openGridViewData(returnNo);
    // Reading the lines again can lose the current row, so the changed line is found by its id and
    // F3 and F4 keep acting on it.
    cxGrid1->locate(QStringLiteral("id"), id.toString());
    // Hidden last: if the update throws, the panel stays open with the typed quantity.
    RzPanel_Sl->hide();
}

void TF_Posxs_Th::btnExit2Click() { RzPanel_Sl->hide(); }

void TF_Posxs_Th::btnDelClick() {
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    // Removes the line from the working table only; the row of the original sale is not touched.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xsthsp WHERE id = ?"),
                     {cxGrid1->value(row, QStringLiteral("id"))});
    openGridViewData(returnNo);
}

bool TF_Posxs_Th::btnOkClick() {
    if (!hasLines()) return false;
    // argDocKind is the refund dialog's sign of confirmation. It is emptied first, since a value
    // left by an earlier window would pass for a confirmed refund.
    Comm::argDocKind.clear();
    PosReturn::Refund refund;
    refund.amount =
        PosReturn::RoundRefundUp(PosReturn::LinesTotal(returnNo), Comm::settings.posPayDecimals());
    // The second figure given to the dialog limits the card's share. For a refund of 50.00 with
    // 30.00 left on the card it is 30.00, for a refund of 20.00 it is 20.00, and for a sale that
    // does not refund to a card it is 0.
    TF_Posxs_Thje* thje = F_Posxs_Thje();
    // The card takes back no more than the sale paid from it, less what earlier returns put back.
    thje->setRefund(refund.amount, PosReturn::RefundsToCard(kept)
                                       ? std::min(refund.amount, PosReturn::CardRefundLeft(kept.saleNo))
                                       : 0.0);
    Modal::Show(*thje);
    if (Comm::argDocKind.isEmpty()) return false;  // not confirmed: the lines stay
    Comm::argDocKind.clear();
    refund.tender = thje->tenders();
    refund.changeText = thje->zlje->text();
    refund.note = thje->tnote->text();
    // If booking throws, printing and startReturn are skipped, so the lines, the number and the
    // sale stay for another try. The receipt uses the number returned here, not returnNo.
    const QString number = PosReturn::Confirm(returnNo, kept, refund);
    // The return stands: a printer's trouble is told and the dialog still starts the next return.
    try {
        if (thje->chkXp->isChecked()) PosComm::PrintPosReceipt(thje->report(), number, 1);
    } catch (const std::exception& e) {
        Prompt::Info(QString::fromUtf8(e.what()));
    }
    // Comes last because it replaces returnNo and clears kept, which the booking needed.
    startReturn();
    return true;
}

void TF_Posxs_Th::btnExitClick() { reject(); }

void TF_Posxs_Th::deleteLines() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = ?"),
                     {returnNo, Comm::adminName});
}

// Esc and the exit button both end here, as does closing a QDialog by its title bar. With lines
// left, Cancel keeps the window open, No deletes them, and Yes runs the F5 path first.
void TF_Posxs_Th::reject() {
    if (hasLines()) {
        const Prompt::Answer a = Prompt::AskYesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"));
        if (a == Prompt::Answer::Cancel) return;
        if (a == Prompt::Answer::Yes) {
            // The window closes whatever the refund dialog decides; a failed booking is told.
            try {
                btnOkClick();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
        } else {
            deleteLines();
        }
    }
    // The next activation opens the query again through startReturn.
    Q_Posth->close();
    FormBase::reject();
}

void TF_Posxs_Th::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Other keys are swallowed while the panel is open, so F3 or F5 cannot change or book the
    // return behind it, and Esc closes the panel instead of the dialog.
    if (RzPanel_Sl->isVisible()) {
        // The quantity panel takes only its own two keys.
        if (key == Qt::Key_F7) btnOk2->click();
        if (key == Qt::Key_Escape) btnExit2Click();
        return;
    }
    switch (key) {
        case Qt::Key_Escape:
            btnExitClick();
            return;
        case Qt::Key_F2:
            tspbh->setFocus();
            return;
        case Qt::Key_F3:
            btnDel->click();
            return;
        case Qt::Key_F4:
            btnSl->click();
            return;
        case Qt::Key_F5:
            btnOk->click();
            return;
        case Qt::Key_F6:
            txsdh->setFocus();
            // Selecting the old number lets the next one typed or scanned replace it.
            txsdh->selectAll();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

bool TF_Posxs_Th::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txsdh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Qt calls this filter directly, outside the guarded connections, so exceptions are
            // caught here before they can reach the event loop.
            try {
                setPosxsd();
            } catch (const std::exception& e) {
                Guarded::report(e);
            }
            // Marks Enter as handled, so neither the field nor the dialog reacts to it as well.
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

#include "moc_Posxs_Th.cpp"
