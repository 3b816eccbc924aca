/*
 * Collects gift goods as rows of jxc_dhzp under an exchange number and the cashier's name, then
 * has them redeemed in one go. Adding, changing and deleting a gift write straight to the table
 * and reread it, so the grid shows what is stored and an unfinished exchange already exists in the
 * database. The member's labels, filled by the lookup, are what the confirmation reads. A
 * successful confirmation starts a new exchange in the same window, while closing with rows left
 * asks whether to redeem or delete them.
 */
#include "terminal/Dhzp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/GiftRedemption.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GridRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"

TF_Dhzp::TF_Dhzp(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Dhzp"));
    setWindowTitle(QStringLiteral("兑换赠品"));
    FormBuilder ui(this);
    FormBar top = ui.bar();
    gldjh = ui.make<QLabel>("gldjh");
    gldjh->setMinimumWidth(120);
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    top.pair(QStringLiteral("兑换单号："), gldjh);
    thybh = ui.make<QLineEdit>("thybh");
    thybh->setFixedWidth(130);
    KeyFilter::Install(thybh);
    top.pair(QStringLiteral("会员编号(F6)："), thybh);
    cbPtgk = top.add(ui.make<QCheckBox>("cbPtgk"));
    cbPtgk->setText(QStringLiteral("普通顾客(F7)"));
    top.stretch();
    FormBar member = ui.bar();
    // Pairs the address of each label member with its object name and caption, so the loop below
    // can create the widget and assign the member in one place.
    const std::pair<QLabel**, std::pair<const char*, QString>> labels[] = {
        {&lHybh, {"lHybh", QStringLiteral("会员编号：")}},
        {&lHymc, {"lHymc", QStringLiteral("会员名称：")}},
        {&lHyjb, {"lHyjb", QStringLiteral("会员级别：")}},
        {&lHyjf, {"lHyjf", QStringLiteral("会员积分：")}},
    };
    for (const auto& l : labels) {
        *l.first = ui.make<QLabel>(l.second.first);
        (*l.first)->setMinimumWidth(90);
        member.pair(l.second.second, *l.first);
    }
    member.stretch();
    FormBar gift = ui.bar();
    tzpbh = ui.make<QLineEdit>("tzpbh");
    tzpbh->setFixedWidth(150);
    KeyFilter::Install(tzpbh);
    gift.pair(QStringLiteral("赠品编号(F2)："), tzpbh);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(120);
    gift.pair(QStringLiteral("选择仓库："), comCk);
    gift.stretch();
    btnDel = gift.button("btnDel", QStringLiteral("删除(F3)"));
    btnSl = gift.button("btnSl", QStringLiteral("数量(F4)"));
    btnOK = gift.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = gift.button("btnExit", QStringLiteral("退出(Esc)"));

    Q_Dhzp = new SqlRowModel(this);
    Q_Dhzp->setObjectName(QStringLiteral("Q_Dhzp"));
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    cxGrid1->setColumns({
        GridColumn::text(QStringLiteral("g_sn"), QStringLiteral("赠品编号"), 110)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("g_name"), QStringLiteral("赠品名称"), 200),
        // Whole points and pieces without trailing zeros, as the till's other lists show quantities.
        GridColumn::number(QStringLiteral("dh_zpjf"), QStringLiteral("兑换积分"), QStringLiteral("0.##"), 90),
        GridColumn::number(QStringLiteral("dh_sl"), QStringLiteral("数量"), QStringLiteral("0.##"), 80).sum(),
        GridColumn::number(QStringLiteral("dh_jf"), QStringLiteral("总积分"), QStringLiteral("0.##"), 90)
            .sum(),
    });
    cxGrid1->setModel(Q_Dhzp);
    cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.add(cxGrid1, 1);

    pnlSl = new QFrame(this);
    pnlSl->setObjectName(QStringLiteral("pnlSl"));
    pnlSl->setFrameShape(QFrame::Panel);
    pnlSl->setAutoFillBackground(true);
    {
        FormBuilder sl(pnlSl);
        sl.margins(8);
        lSlName = sl.make<QLabel>("lSlName");
        sl.row(QStringLiteral("商品名称："), lSlName);
        tYsl = sl.make<NumberEdit>("tYsl");
        tYsl->setReadOnly(true);
        tYsl->setFocusPolicy(Qt::NoFocus);
        tYsl->setDecimals(0);
        sl.row(QStringLiteral("原数量："), tYsl);
        tXsl = sl.make<NumberEdit>("tXsl");
        tXsl->setDecimals(0);
        sl.row(QStringLiteral("新数量："), tXsl);
        btnSlOK = sl.button("btnSlOK", QStringLiteral("确定"));
        btnSlExit = sl.button("btnSlExit", QStringLiteral("退出"));
    }
    pnlSl->hide();
    resize(760, 460);

    // These three edits need their keys seen before they handle them: eventFilter turns Enter into
    // a lookup, an added gift or a new quantity.
    for (QWidget* w : std::initializer_list<QWidget*>{thybh, tzpbh, tXsl}) w->installEventFilter(this);
    // An ordinary customer has no member number, so ticking the box empties and locks the edit.
    // The member labels are left alone, which is why btnOKClick tests the box before it reads
    // them.
    Guarded::connect(cbPtgk, &QCheckBox::toggled, this, [this](bool on) {
        if (on) thybh->clear();
        thybh->setEnabled(!on);
    });
    Guarded::connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    Guarded::connect(btnSl, &QPushButton::clicked, this, [this] { btnSlClick(); });
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnSlOK, &QPushButton::clicked, this, [this] { btnSlOKClick(); });
    Guarded::connect(btnSlExit, &QPushButton::clicked, pnlSl, &QWidget::hide);
}

// Starts an empty exchange, both when the form opens and after each successful confirmation. The
// form is kept between showings, so whatever the last exchange left in the widgets has to be reset
// here. The number is drawn first because openLines selects by it.
void TF_Dhzp::FormActivate() {
    currentNo = Comm::NextDocNo(QStringLiteral("jxc_dhd"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    gldjh->setText(currentNo);
    cbPtgk->setChecked(false);
    thybh->setEnabled(true);
    thybh->clear();
    tzpbh->clear();
    for (QLabel* l : {lHybh, lHymc, lHyjb, lHyjf}) l->clear();
    // The opener may pass a member in argDocKind; it goes through the same lookup as a typed one,
    // so an unknown value gives the same message and an empty edit.
    if (!Comm::argDocKind.isEmpty()) {
        thybh->setText(Comm::argDocKind);
        lookUpMember();
    }
    pnlSl->hide();
    PosComm::FillOperatorWarehouses(comCk);
    // findText gives -1 when the default warehouse is not among those offered to this operator;
    // the first entry is taken then.
    const int at = comCk->findText(Comm::DefaultWarehouseName());
    comCk->setCurrentIndex(at >= 0 ? at : 0);
    comCk->setEnabled(true);
    openLines();
    thybh->setFocus();
}

QString TF_Dhzp::warehouseKey() const { return Comm::CxComboKey(comCk, comCk->currentIndex()); }

// Rereads the grid from the table; every change to the rows ends here, or the grid and its footer
// sums would show old figures. The cashier's name is part of the condition because another cashier
// can hold rows under the same number. Ordering by id puts the newest row last, which addGoods
// relies on, and the left join keeps a row visible even if its goods record is gone.
void TF_Dhzp::openLines() {
    Q_Dhzp->setQuery(
        QStringLiteral("SELECT d.*, g.g_name FROM jxc_dhzp d LEFT JOIN jxc_goods g ON g.g_sn = d.g_sn "
                       "WHERE d.gl_djh = ? AND d.a_name = ? ORDER BY d.id"),
        {currentNo, Comm::adminName});
    Q_Dhzp->open();
    cxGrid1->refreshFooter();
}

// The column name is pasted into the statement text, as a placeholder cannot stand for a column,
// so pass only a fixed name from the code, never input. With no rows the result is 0.
double TF_Dhzp::linesSum(const char* column) const {
    return DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM jxc_dhzp WHERE gl_djh = ? AND a_name = ?")
            .arg(QLatin1String(column)),
        {currentNo, Comm::adminName});
}

// Accepts a member number, telephone or mobile number in the same edit and takes the member with
// the lowest id if several match. Members whose hy_status is 0 are not found.
void TF_Dhzp::lookUpMember() {
    const QString text = Comm::SanitizeInput(thybh->text().trimmed());
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT h.hy_bh, h.hy_name, l.hl_name, h.hy_jf FROM jxc_hyxx h "
                       "LEFT JOIN jxc_hyfl l ON l.hl_sn = h.hl_sn WHERE h.hy_status <> 0 AND "
                       "(h.hy_bh = ? OR h.hy_tele = ? OR h.hy_mobile = ?) ORDER BY h.id LIMIT 1"),
        {text, text, text});
    // Empty text is refused whatever the query returned, since it could match a member whose
    // telephone is stored blank.
    if (text.isEmpty() || r.isEmpty()) {
        Prompt::Info(QStringLiteral("该会员信息不存在，请重新输入！"));
        thybh->clear();
        thybh->setFocus();
        return;
    }
    // This label, not the edit, holds the member to redeem for: the edit may contain a telephone
    // number, while btnOKClick needs the real hy_bh.
    lHybh->setText(r.text(0, "hy_bh"));
    lHymc->setText(r.text(0, "hy_name"));
    lHyjb->setText(r.text(0, "hl_name"));
    lHyjf->setText(r.text(0, "hy_jf"));
    tzpbh->setFocus();
}

// Adds one piece of a gift by its number or barcode. The inner join on jxc_kcsp means that goods
// without a stock row in the chosen warehouse are not found, and goods not marked by g_iszp are
// not found either. Entering the same gift twice makes two rows; quantities are not merged.
void TF_Dhzp::addGoods() {
    const QString code = Comm::SanitizeInput(tzpbh->text().trimmed());
    if (code.isEmpty()) return;
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.g_sn, COALESCE(g.g_zpjf, 0) AS jf, k.kc_sl FROM jxc_goods g "
            "JOIN jxc_kcsp k ON k.g_sn = g.g_sn AND k.ck_sn = ? "
            "WHERE COALESCE(g.g_iszp, 0) <> 0 AND (g.g_sn = ? OR g.g_sptm = ?) ORDER BY g.id LIMIT 1"),
        {warehouseKey(), code, code});
    if (g.isEmpty()) {
        Prompt::Info(QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！"));
        tzpbh->clear();
        return;
    }
    // Zero or negative stock only asks for consent here; it does not forbid the gift.
    if (g.num(0, "kc_sl") <= 0 && !Prompt::Ask(QStringLiteral("该商品库存为0或负数，要继续吗？"))) {
        tzpbh->clear();
        return;
    }
    const double points = g.num(0, "jf");
    {
        // Choosing the number and inserting the row share one transaction, so the number cannot be
        // settled on without the row that uses it being stored too.
        Comm::Transaction tx;
        // Another cashier's lines under the number: this exchange goes on under a number of its own.
        currentNo = Comm::NumberForNewLines(QStringLiteral("jxc_dhzp"), QStringLiteral("gl_djh"),
                                            QStringLiteral("DH"), currentNo, Comm::Clock::todayText());
        // The points per piece are copied into the row, so a later change of g_zpjf leaves it as
        // it was. A gift of 50 points starts with dh_zpjf 50, dh_sl 1 and dh_jf 50.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) "
                                        "VALUES (?, ?, ?, 1, ?, ?)"),
                         {currentNo, g.text(0, "g_sn"), points, points, Comm::adminName});
        tx.commit();
    }
    // The number may have changed just above, so the label is refreshed with it.
    gldjh->setText(currentNo);
    tzpbh->clear();
    openLines();
    cxGrid1->setCurrentRow(Q_Dhzp->rowCount() - 1);
}

// Opens the quantity panel for the current row. The new quantity starts as a selected copy of the
// old one, so typing replaces it. adjustSize must come before the move, because centring uses the
// panel's final size.
void TF_Dhzp::btnSlClick() {
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    lSlName->setText(Q_Dhzp->value(row, QStringLiteral("g_name")).toString());
    tYsl->setValue(Q_Dhzp->value(row, QStringLiteral("dh_sl")).toDouble());
    tXsl->setValue(tYsl->value());
    pnlSl->adjustSize();
    pnlSl->move((width() - pnlSl->width()) / 2, (height() - pnlSl->height()) / 2);
    pnlSl->show();
    pnlSl->raise();
    tXsl->setFocus();
    tXsl->selectAll();
}

void TF_Dhzp::btnSlOKClick() {
    // Takes over text still being edited before value() is read, as Enter arrives while the edit
    // has the focus.
    tXsl->takeTyped();
    const double q = tXsl->value();
    if (q <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0！"));
        return;
    }
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    // The total is always recomputed from the points per piece: 50 points and a new quantity of 3
    // store dh_jf 150, whatever it was before.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_dhzp SET dh_sl = ?, dh_jf = dh_zpjf * ? WHERE id = ?"),
                     {q, q, Q_Dhzp->value(row, QStringLiteral("id"))});
    // The id is read before openLines replaces the rows, then used to put the cursor back on the
    // changed one.
    const qint64 id = Q_Dhzp->value(row, QStringLiteral("id")).toLongLong();
    openLines();
    cxGrid1->locate(QStringLiteral("id"), QString::number(id));
    pnlSl->hide();
}

void TF_Dhzp::btnDelClick() {
    const int row = cxGrid1->currentRow();
    if (row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除赠品信息吗！"))) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dhzp WHERE id = ?"),
                     {Q_Dhzp->value(row, QStringLiteral("id"))});
    openLines();
}

// Redeems the collected rows and returns true only once that succeeded; reject() depends on the
// result to decide whether the form may close.
bool TF_Dhzp::btnOKClick() {
    if (Q_Dhzp->rowCount() == 0) return false;
    const bool ordinary = cbPtgk->isChecked();
    // An ordinary customer has no points to pay with, so the rows must total 0. The sum comes from
    // the table, not from the grid.
    if (ordinary && linesSum("dh_jf") != 0) {
        Prompt::Info(QStringLiteral("您只能兑换积分为0的商品！"));
        return false;
    }
    if (!ordinary && lHybh->text().isEmpty()) {
        Prompt::Info(QStringLiteral("请选择会员！"));
        return false;
    }
    try {
        Comm::RedeemGiftLines(currentNo, warehouseKey(), ordinary ? QString() : lHybh->text());
    } catch (const Comm::Refusal& e) {
        Prompt::Info(QString::fromStdString(e.what()));
        return false;
    }
    Prompt::Info(QStringLiteral("赠品兑换成功！"));
    {
        // Blanks the opener's argument while the form restarts; otherwise FormActivate would fill
        // in the same member for the next exchange.
        Comm::ArgGuard none(Comm::argDocKind, QString());
        FormActivate();
    }
    return true;
}

void TF_Dhzp::deleteLines() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dhzp WHERE gl_djh = ? AND a_name = ?"),
                     {currentNo, Comm::adminName});
    openLines();
}

// Cancel, or a Yes whose confirmation fails, keeps the form open. No deletes the rows, which are
// already in the table and would otherwise stay behind. After a successful Yes the form has
// already restarted empty and simply closes.
void TF_Dhzp::reject() {
    if (Q_Dhzp->isOpen() && Q_Dhzp->rowCount() > 0) {
        const Prompt::Answer a = Prompt::AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (a == Prompt::Answer::Cancel) return;
        if (a == Prompt::Answer::Yes && !btnOKClick()) return;
        if (a == Prompt::Answer::No) deleteLines();
    }
    Q_Dhzp->close();
    FormBase::reject();
}

void TF_Dhzp::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
            tzpbh->setFocus();
            return;
        case Qt::Key_F3:
            btnDelClick();
            return;
        case Qt::Key_F4:
            btnSlClick();
            return;
        case Qt::Key_F6:
            // While the ordinary customer box is ticked the edit is disabled, so F6 does nothing.
            if (thybh->isEnabled()) thybh->setFocus();
            return;
        case Qt::Key_F7:
            cbPtgk->toggle();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

// Returning true consumes the key, so Enter in these edits does not also reach the dialog and
// press a default button. Exceptions are reported here because this path does not run through
// Guarded::connect, and Qt does not support exceptions leaving an event handler.
bool TF_Dhzp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return FormBase::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    try {
        if (watched == thybh && enter) {
            lookUpMember();
            return true;
        }
        if (watched == tzpbh) {
            // Typing (and Enter or Backspace) needs the member first; Tab, Shift and the arrows only
            // move, as the function keys and Esc do.
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            // A letter or digit carries text and counts as typing, whereas an arrow or function
            // key carries none. Tab and Esc can carry a control character, so they are excluded by
            // name.
            const bool typing = enter || key == Qt::Key_Backspace ||
                                (!keyEvent->text().isEmpty() && key != Qt::Key_Tab &&
                                 key != Qt::Key_Backtab && key != Qt::Key_Escape);
            if (typing && !cbPtgk->isChecked() && thybh->text().trimmed().isEmpty()) {
                Prompt::Info(QStringLiteral("请先选择会员！"));
                tzpbh->clear();
                return true;
            }
            if (enter) {
                addGoods();
                return true;
            }
        }
        if (watched == tXsl && enter) {
            btnSlOKClick();
            return true;
        }
    } catch (const std::exception& e) {
        Guarded::report(e);
        return true;
    }
    return FormBase::eventFilter(watched, event);
}

TF_Dhzp* F_Dhzp() { return Kept<TF_Dhzp>::get(); }

#include "moc_Dhzp.cpp"
