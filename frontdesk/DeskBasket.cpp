/*
 * Gives the front desk a window in which a member's basket is filled, changed and totalled, with
 * an estimate of the points it earns. The lines live in the table jxc_tempspxf and not in the
 * window: adding, changing and deleting work on the table, and refreshBasket then reads the grid
 * and the total anew. setMember has to come before FormActivate, which loads that member, resets
 * the fields and clears old baskets. The goods picker works back into the window through the pick
 * methods and copyPicked. The Texts given at construction set the captions and decide whether the
 * controls for a return exist.
 */
#include "frontdesk/DeskBasket.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "frontdesk/Qtxs_Line.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Djbz.h"
#include "kit/doc/GoodsPicker.h"
#include "kit/report/PosReceipt.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

constexpr int kNoteLength = 100;

// One member figure. The column serves three times: in the label's object name ("l_hy_bh"), as the
// key in shown, and as the column read from the member query.
struct BasketMemberField {
    const char* column;
    const char* caption;
};
// A column added here must also be selected by the query in FormActivate, which reads its row by
// these names.
const BasketMemberField kMemberFields[] = {
    {"hy_bh", "会员卡号："}, {"hy_name", "会员姓名："}, {"hh_name", "优惠方式："}, {"hl_name", "会员等级："},
    {"hy_jf", "会员积分："}, {"hy_zje", "累计消费："},  {"hy_zhje", "卡内金额："}, {"hl_zk", "会员折扣："},
};

// The names have to match the columns selected in refreshBasket. The footer counts the rows under
// g_sn and sums ts_sl and ts_zje.
std::vector<GridColumn> basketColumns() {
    return {GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
            GridColumn::text("g_name", "商品名称", 150),
            GridColumn::text("dw_name", "单位", 50),
            GridColumn::text("gg_name", "规格型号", 90),
            GridColumn::text("color_name", "颜色", 60),
            GridColumn::number("ts_dj", "单价", "0.00", 80),
            GridColumn::number("ts_sl", "数量", "0.##", 70).sum(),
            GridColumn::number("ts_dzl", "折扣率", "0.####", 60),
            GridColumn::number("ts_zhdj", "折后单价", "0.00", 80),
            GridColumn::number("ts_zje", "总金额", "0.00", 90).sum()};
}

}  // namespace

DeskBasketWindow::DeskBasketWindow(const Texts& texts, QWidget* parent) : FormBase(parent), m_texts(texts) {
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(texts.caption);
    // Closing does not destroy the window, so FormActivate has to reset what an earlier showing
    // left behind.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormBuilder ui(this);

    FormBuilder member = ui.group("grpMember", QStringLiteral("会员信息"));
    FormGrid mg = member.grid(4);
    for (const BasketMemberField& f : kMemberFields) {
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("l_") + QString::fromLatin1(f.column));
        value->setMinimumWidth(110);
        mg.pair(QString::fromUtf8(f.caption), value);
        shown[QString::fromLatin1(f.column)] = value;
    }

    FormBar bar = ui.bar();
    btnAdd = bar.button("btnAdd", QStringLiteral("添加商品(F8)"));
    btnModi = bar.button("btnModi", QStringLiteral("修改(F9)"));
    btnDele = bar.button("btnDele", QStringLiteral("删除(Del)"));
    bar.stretch();
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    Q_Spxf4 = new SqlRowModel(this);
    cxGrid1->setModel(Q_Spxf4);
    cxGrid1->setColumns(basketColumns());
    ui.add(cxGrid1, 1);

    thjje = ui.make<NumberEdit>("thjje");
    thjje->setNegativeAllowed(false);
    thjje->setMaxLength(12);
    QFont big = thjje->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    thjje->setFont(big);
    tjf = ui.make<NumberEdit>("tjf");
    tjf->setNegativeAllowed(false);
    tjf->setMaximumWidth(90);
    labelJf = ui.make<QLabel>("labelJf");
    labelJf->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    comCk = ui.make<QComboBox>("comCk");
    comUser = ui.make<QComboBox>("comUser");
    comNote = ui.make<QComboBox>("comNote");
    comNote->setEditable(true);
    comNote->lineEdit()->setMaxLength(kNoteLength);
    comNote->setMinimumWidth(260);
    KeyFilter::Install(comNote->lineEdit());
    btnNote = ui.dotsButton("btnNote");
    chkXp = ui.make<QCheckBox>("chkXp");
    chkXp->setText(QStringLiteral("打印小票(F4)"));
    txp = ui.make<QSpinBox>("txp");
    txp->setRange(0, 9);
    txp->setSuffix(QStringLiteral(" 份"));

    FormGrid g = ui.grid(3);
    g.pair(QStringLiteral("金额合计："), thjje);
    auto* points = new QWidget(this);
    auto* pl = new QHBoxLayout(points);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(tjf);
    pl->addWidget(new QLabel(QStringLiteral("元积一分"), points));
    pl->addWidget(labelJf, 1);
    g.pair(QStringLiteral("消费："), points, 2);
    g.pair(QStringLiteral("仓库："), comCk);
    g.pair(QStringLiteral("经办人："), comUser);
    auto* print = new QWidget(this);
    auto* prl = new QHBoxLayout(print);
    prl->setContentsMargins(0, 0, 0, 0);
    // Only the returning form gets the two payment choices, so other code has to test rbXj before
    // it uses either button.
    if (texts.returning) {
        rbXj = ui.make<QRadioButton>("rbXj");
        rbXj->setText(QStringLiteral("现金结账"));
        rbCzk = ui.make<QRadioButton>("rbCzk");
        rbCzk->setText(QStringLiteral("储值卡结账"));
        prl->addWidget(rbXj);
        prl->addWidget(rbCzk);
    }
    prl->addWidget(chkXp);
    prl->addWidget(txp);
    prl->addStretch(1);
    g.pair(QString(), print);
    g.pair(QStringLiteral("消费备注："), ui.withButton(comNote, btnNote), 3);

    FormBar buttons = ui.bar();
    buttons.stretch();
    btnOK = buttons.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = buttons.button("btnExit", texts.exitCaption);
    resize(900, 600);

    // Registered under the same key that btnNoteClick passes to RemarkPicker::Pick, which ties the
    // picker to this field.
    RemarkPicker::RegisterField(texts.remarkCaller, comNote);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &DeskBasketWindow::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &DeskBasketWindow::btnModiClick);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &DeskBasketWindow::btnDeleClick);
    Guarded::connect(btnNote, &QPushButton::clicked, this, &DeskBasketWindow::btnNoteClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The row passed along is dropped because btnModiClick works on the grid's current row.
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this](int) { btnModiClick(); });
    // textEdited reports typing but not values set by code, so valueChanged is connected as well
    // to keep the points in step with both.
    for (NumberEdit* e : {thjje, tjf}) {
        Guarded::connect(e, &QLineEdit::textEdited, this, [this] { showPointsEstimate(); });
        Guarded::connect(e, &NumberEdit::valueChanged, this, [this] { showPointsEstimate(); });
    }
}

// Only stores the values; the member is not read until FormActivate, so a call after that leaves
// the old member on display.
void DeskBasketWindow::setMember(const QString& hySn, bool passwordChecked) {
    m_memberSn = hySn;
    m_passwordChecked = passwordChecked;
}

void DeskBasketWindow::FormActivate() {
    // The password itself is not fetched, only a 0 or 1 telling whether one is set. The left joins
    // keep a member who has no level or discount scheme, whose labels for these then stay empty.
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.hy_bh, a.hy_name, a.hy_jf, a.hy_zje, a.hy_zhje, b.hl_name, b.hl_zk, c.hh_name, "
            "CASE WHEN a.hy_mm IS NULL OR a.hy_mm = '' THEN 0 ELSE 1 END AS hy_pwd "
            "FROM jxc_hyxx a LEFT JOIN jxc_hyfl b ON b.hl_sn = a.hl_sn "
            "LEFT JOIN jxc_hyyh c ON c.hh_sn = a.hh_sn WHERE a.hy_sn = ?"),
        {m_memberSn});
    // When the member is not found, the labels are emptied, so no figures of the member shown
    // before remain.
    for (auto& [column, label] : shown) {
        QString text;
        if (!m.isEmpty()) {
            text = m.text(0, column);
            if (column == QLatin1String("hy_zje"))
                text = QString::number(m.num(0, column), 'f', Comm::AmountDecimals());
            else if (column == QLatin1String("hy_jf") || column == QLatin1String("hy_zhje") ||
                     (column == QLatin1String("hl_zk") && !text.isEmpty()))
                text =
                    Comm::NumText(m.num(0, column));  // plain figures: the payment window reads the balance
        }
        label->setText(text);
    }
    m_hasPassword = !m.isEmpty() && m.integer(0, QStringLiteral("hy_pwd")) != 0;

    {
        // Without the blockers, valueChanged would run showPointsEstimate in the middle of the
        // reset. They end with the block, so later changes are reported again.
        const QSignalBlocker a(thjje), b(tjf);
        thjje->setValue(0);
        tjf->setValue(Comm::jfMfje.toDouble());
    }
    labelJf->setText(m_texts.points + QStringLiteral("0分"));
    Comm::FillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                              QStringLiteral("u_sn"), QStringLiteral("id"), QStringLiteral("where u_jy = 0"),
                              {});
    // With no staff to choose from, the index is -1, which leaves nothing selected.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    Comm::FillDocumentWarehouseCombo(comCk);
    comCk->setEnabled(true);
    if (rbXj) {
        rbCzk->setEnabled(true);
        rbXj->setChecked(true);
    }
    Comm::FillCombo(comNote, QStringLiteral("jxc_djbz"), QStringLiteral("dj_name"), QStringLiteral("id"), {},
                    {});
    comNote->setEditText(QString());

    // A basket left by an earlier window of this operator is not this one's.
    DeskSale::ClearBaskets();
    for (NumberEdit* e : {thjje, tjf}) Comm::ApplyAmountFormat(e);
    Comm::ApplyNumberFormats(cxGrid1,
                             {QStringLiteral("ts_dj"), QStringLiteral("ts_zhdj"), QStringLiteral("ts_zje")},
                             {QStringLiteral("ts_sl")});
    // Has to follow ClearBaskets, so that the grid and the total start from the emptied basket.
    refreshBasket();

    const PosReceipt::Settings receipt = PosReceipt::LoadSettings();
    chkXp->setChecked(receipt.printAfterSale);
    txp->setValue(receipt.copies);
    txp->setEnabled(true);
    btnAdd->setFocus();
}

// Has to run after each change to the basket's rows, since the grid, the total, the points and the
// warehouse lock are all brought up to date here.
void DeskBasketWindow::refreshBasket() {
    DBO::Params p;
    // condition() fills p with the values for the placeholders in the text it returns, so it has
    // to run before p is handed to the query.
    const QString where = DeskSale::Basket(m_memberSn).condition(p);
    // Noted before the query is replaced, so the same line can be selected again. After a deletion
    // the id is no longer found and the first row becomes current.
    const qint64 keep = currentRowId();
    // Without a stored ts_zhdj, the price is multiplied by the rate: 50 at 0.8 shows 40. The left
    // join keeps a line whose goods are not found in jxc_goods.
    Q_Spxf4->setQuery(
        QStringLiteral(
            "SELECT t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
            "t.ts_dj, t.ts_sl, t.ts_dzl, COALESCE(t.ts_zhdj, t.ts_dj * t.ts_dzl) AS ts_zhdj, t.ts_zje "
            "FROM jxc_tempspxf t LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE %1 ORDER BY t.id")
            .arg(where),
        p);
    Q_Spxf4->open();
    if (!cxGrid1->locate(QStringLiteral("id"), QString::number(keep)) && cxGrid1->rowCount() > 0)
        cxGrid1->setCurrentRow(0);
    // Replaces a total typed by hand, so any change to the lines brings back the basket's own sum.
    thjje->setValue(DeskSale::BasketTotal(m_memberSn));
    showPointsEstimate();
    // The lines are priced and costed for this warehouse.
    comCk->setEnabled(cxGrid1->rowCount() == 0);
}

// Points are whole numbers: a total of 95 at 10 per point gives 9.5, cut to 9. The test on
// perPoint also keeps a zero from being the divisor.
void DeskBasketWindow::showPointsEstimate() {
    const double total = thjje->value(), perPoint = tjf->value();
    if (total > 0 && perPoint > 0)
        labelJf->setText(m_texts.points + QString::number(static_cast<qint64>(std::trunc(total / perPoint))) +
                         QStringLiteral("分"));
}

// Returns 0 when no row is current or the query is not open yet, and the handlers for changing and
// deleting stop on that value.
qint64 DeskBasketWindow::currentRowId() const {
    const int row = cxGrid1->currentRow();
    return row < 0 || !Q_Spxf4->isOpen() ? 0 : Q_Spxf4->value(row, QStringLiteral("id")).toLongLong();
}

QString DeskBasketWindow::pickDate() const { return Comm::Clock::todayText(); }

QString DeskBasketWindow::pickWarehouse() const { return Comm::CxComboKey(comCk, comCk->currentIndex()); }

// Asks the table and not the grid, because the grid is not read again until the picker has closed.
bool DeskBasketWindow::pickHolds(const QString& goodsSn) const {
    DBO::Params p;
    const QString where = DeskSale::Basket(m_memberSn).condition(p, QStringLiteral("t.g_sn = ?"), {goodsSn});
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_tempspxf t WHERE %1 LIMIT 1").arg(where), p);
}

// The picked rows already stand in jxc_tempspxf, so nothing is duplicated: setting hy_sn moves
// them into this member's basket. The member comes first in p because the placeholder in SET
// precedes those that scope.condition() adds for the WHERE.
void DeskBasketWindow::copyPicked(const QString&, const ScratchScope& scope, const PickColumns&) {
    DBO::Params p{m_memberSn};
    const QString where = scope.condition(p);
    DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_tempspxf SET hy_sn = ? WHERE id IN (SELECT t.id FROM jxc_tempspxf t WHERE %1)")
            .arg(where),
        p);
}

void DeskBasketWindow::btnAddClick() {
    // Read back from the label, which FormActivate filled with a plain figure. A member without a
    // rate has an empty label, and "1" is passed instead.
    const QString rate = shown[QStringLiteral("hl_zk")]->text().trimmed();
    GoodsPicker* goods = picker();
    goods->setWindow(this);
    {
        // The block limits the arguments to the picker's showing, so they are gone before
        // refreshBasket runs.
        Comm::ArgGuard args{{Comm::argMode, m_memberSn},
                            {Comm::argDocKind, pickWarehouse()},
                            {Comm::argSource, rate.isEmpty() ? QStringLiteral("1") : rate}};
        Modal::Show(*goods);
    }
    // Detached once the picker has closed, so that it no longer points to this window.
    goods->setWindow(nullptr);
    refreshBasket();
}

void DeskBasketWindow::btnModiClick() {
    const qint64 id = currentRowId();
    if (id == 0) return;
    {
        Comm::ArgGuard args{{Comm::argDocKind, pickWarehouse()}, {Comm::argCaller, QStringLiteral("qtxs")}};
        F_Qtxs_Modi()->showFor(id, pickWarehouse(), m_texts.returning);
    }
    refreshBasket();
}

void DeskBasketWindow::btnDeleClick() {
    const qint64 id = currentRowId();
    // The id is tested first, so without a current row the question is not asked.
    if (id == 0 || !Prompt::Ask(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    // The test on a_name limits the deletion to a line of the operator who is logged in.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                     {id, Comm::adminName});
    refreshBasket();
}

void DeskBasketWindow::btnNoteClick() {
    RemarkPicker::Pick(m_texts.remarkCaller);
    // Read after Pick, so a remark just chosen is included, and before FillCombo rebuilds the
    // list. It is put back afterwards, so the refill does not cost the operator the text.
    const QString text = comNote->currentText();
    Comm::FillCombo(comNote, QStringLiteral("jxc_djbz"), QStringLiteral("dj_name"), QStringLiteral("id"), {},
                    {});
    comNote->setEditText(text);
}

// The keys click the buttons instead of calling the handlers, so a disabled button ignores its key
// as well. F5 and Esc have no case here and go on to FormBase.
void DeskBasketWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F8:
            return btnAdd->click();
        case Qt::Key_F9:
            return btnModi->click();
        case Qt::Key_Delete:
            return btnDele->click();
        case Qt::Key_F4:
            chkXp->toggle();
            // Moves on to the number of copies, so it can be typed right after F4.
            txp->setFocus();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

#include "moc_DeskBasket.cpp"
