/*
 * Builds a list of count-card lines in the scratch table jxc_hycstmp, where a_name keeps each
 * operator's rows apart. CountCardLineForm supplies the fields and the check of the figures;
 * TF_Hycs_Add adds the goods search and inserts one row per save. A search result sets m_picked,
 * and saving demands that the code field still equals it. The CountCardScratch functions work on
 * the operator's rows and reload the caller's model after a dialog or a single deletion.
 */
#include "kit/dialogs/Hycs_Add.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hycs_Modi.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

// With pickable false the code is read-only and btnSele is not created, so only a pickable form
// may connect to it.
CountCardLineForm::CountCardLineForm(const char* name, const QString& caption, bool pickable, QWidget* parent)
    : FormBase(parent) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    FormBuilder ui(this);
    FormBuilder goods = ui.group("grpGoods", QStringLiteral("商品信息"));
    edtSpbh = goods.make<QLineEdit>("edtSpbh");
    edtSpbh->setMaxLength(32);
    KeyFilter::Install(edtSpbh);
    if (pickable) {
        btnSele = goods.dotsButton("btnSele");
        goods.row(QStringLiteral("商品编号："), goods.withButton(edtSpbh, btnSele));
    } else {
        edtSpbh->setReadOnly(true);
        goods.row(QStringLiteral("商品编号："), edtSpbh);
    }
    lblName = goods.make<QLabel>("lblName");
    goods.row(QStringLiteral("商品名称："), lblName);
    lblDw = goods.make<QLabel>("lblDw");
    goods.row(QStringLiteral("商品单位："), lblDw);
    lblGgxh = goods.make<QLabel>("lblGgxh");
    goods.row(QStringLiteral("规格型号："), lblGgxh);
    FormBuilder figures = ui.group("grpFigures", QStringLiteral("会员续费情况"));
    edtJe = figures.make<NumberEdit>("edtJe");
    edtJe->setMaxLength(7);
    figures.row(QStringLiteral("所需金额："), edtJe);
    // No decimals and four characters keep the count a whole number of at most 9999, which the
    // save can cast to an integer without loss.
    edtCs = figures.make<NumberEdit>("edtCs");
    edtCs->setDecimals(0);
    edtCs->setMaxLength(4);
    figures.row(QStringLiteral("可用次数："), edtCs);
    edtNote = figures.make<QLineEdit>("edtNote");
    edtNote->setMaxLength(64);
    figures.row(QStringLiteral("备注信息："), edtNote);
    auto* hint = figures.make<QLabel>("lblHint");
    hint->setText(QStringLiteral("此次交费金额是本计次项目的可用次数的服务金额。\n与会员储值卡内金额无关。"));
    figures.add(hint);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Zero is accepted in both fields; only a negative figure gives false, and the caller must then
// stop without writing. Typed text is taken over before the values are compared.
bool CountCardLineForm::figuresAccepted() {
    edtJe->takeTyped();
    edtCs->takeTyped();
    if (edtCs->value() < 0 || edtJe->value() < 0) {
        Prompt::Info(QStringLiteral("所需金额和可用次数不能为负数！"));
        return false;
    }
    return true;
}

void CountCardLineForm::showGoods(const QString& sn, const QString& name, const QString& unit,
                                  const QString& model) {
    edtSpbh->setText(sn);
    lblName->setText(name);
    lblDw->setText(unit);
    lblGgxh->setText(model);
}

void CountCardLineForm::onSaveKey() { btnSave->click(); }

// ---- TF_Hycs_Add ----

TF_Hycs_Add::TF_Hycs_Add(QWidget* parent)
    : CountCardLineForm("TF_Hycs_Add", QStringLiteral("添加计次商品"), true, parent) {
    pnlGoods = new QuickPicker(this);
    pnlGoods->setObjectName(QStringLiteral("pnlGoods"));
    pnlGoods->btnOK->setText(QStringLiteral("确定"));
    pnlGoods->btnExit->setText(QStringLiteral("退出"));
    pnlGoods->setPaged(true);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hycs_Add::btnSaveClick);
    Guarded::connect(btnSele, &QPushButton::clicked, this, [this] { searchGoods({}); });
    // textEdited fires for the user's typing but not for setText, so showGoods can fill the field
    // after a pick without starting a new search. The button above searches with empty text.
    Guarded::connect(edtSpbh, &QLineEdit::textEdited, this, [this](const QString& t) { searchGoods(t); });
    Guarded::connect(pnlGoods, &QuickPicker::picked, this, &TF_Hycs_Add::takeGoods);
}

// The form is kept between uses, so the fields, the pick and the panel are reset before the next
// entry.
void TF_Hycs_Add::FormActivate() {
    showGoods({}, {}, {}, {});
    m_picked.clear();
    pnlGoods->hide();
    Comm::ApplyAmountFormat(edtJe);
    edtJe->setValue(0);
    edtCs->setValue(0);
    edtNote->clear();
    // Goods with a non-zero g_jy are left out, and a null counts as 0; the row numbered 00000000
    // is left out as well. g_jm is hidden from view yet still fetched, since the last argument
    // names it.
    pnlGoods->setSource(QStringLiteral("SELECT g_sn, g_name, dw_name, gg_name, g_jm FROM jxc_goods WHERE "
                                       "COALESCE(g_jy, 0) = 0 AND g_sn <> '00000000' ORDER BY id"),
                        {},
                        {GridColumn::text("g_sn", "商品编号", 110),
                         GridColumn::text("g_name", "商品名称", 160), GridColumn::text("dw_name", "单位", 50),
                         GridColumn::text("gg_name", "规格型号", 90), GridColumn::hidden("g_jm")},
                        {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")});
    edtSpbh->setFocus();
}

// The panel lies directly under the code field, with 8 pixels free at each side. In a window 420
// high with top at 100 it gets 312; in one 240 high the remainder is 132, so the minimum of 160
// applies.
void TF_Hycs_Add::placePanel() {
    const int top = edtSpbh->mapTo(this, QPoint(0, edtSpbh->height())).y() + 2;
    pnlGoods->setGeometry(8, top, width() - 16, std::max(160, height() - top - 8));
}

void TF_Hycs_Add::searchGoods(const QString& text) {
    placePanel();
    pnlGoods->search(text.trimmed());
}

void TF_Hycs_Add::takeGoods(int row) {
    const auto v = [this, row](const char* f) {
        return pnlGoods->grid->value(row, QString::fromLatin1(f)).toString();
    };
    m_picked = v("g_sn");
    showGoods(m_picked, v("g_name"), v("dw_name"), v("gg_name"));
    edtJe->setFocus();
}

void TF_Hycs_Add::btnSaveClick() {
    const QString code = edtSpbh->text().trimmed();
    if (code.isEmpty()) {
        Prompt::Info(QStringLiteral("商品编号必须填写！"));
        return;
    }
    // After picking A10, editing the field to A1 is refused, since the labels still describe A10.
    // A typed code does not count until a row is picked, even if such goods exist.
    if (m_picked.isEmpty() || code != m_picked) {
        Prompt::Info(QStringLiteral("商品编号不正确，请重新填写！"));
        return;
    }
    if (!figuresAccepted()) return;
    DBO::InsertFieldValues(QStringLiteral("jxc_hycstmp"), {{"g_sn", code},
                                                           {"hc_rq", Comm::Clock::nowText()},
                                                           {"hc_je", edtJe->value()},
                                                           {"hc_cs", static_cast<qint64>(edtCs->value())},
                                                           {"hc_sycs", 0},
                                                           {"hc_note", edtNote->text().trimmed()},
                                                           {"a_name", Comm::adminName}});
    accept();
}

void TF_Hycs_Add::keyPressEvent(QKeyEvent* event) {
    // Escape goes to the panel first; the dialog sees it only when handleExit returns false.
    if (event->key() == Qt::Key_Escape && pnlGoods->handleExit()) return;
    // F5 saves what the field holds; an open list is not a choice.
    if (event->key() == Qt::Key_F5) pnlGoods->hide();
    CountCardLineForm::keyPressEvent(event);
}

void TF_Hycs_Add::done(int result) {
    pnlGoods->hide();
    CountCardLineForm::done(result);
}

TF_Hycs_Add* F_Hycs_Add() { return Kept<TF_Hycs_Add>::get(); }

namespace CountCardScratch {

std::vector<GridColumn> Columns() {
    // The id column is hidden but needed: Modify and Delete read it from the grid's current row.
    return {GridColumn::hidden("id"),
            GridColumn::text("g_sn", "商品编号", 100),
            GridColumn::text("g_name", "计次商品", 120),
            GridColumn::text("hc_rq", "添加日期", 150),
            GridColumn::number("hc_je", "续费金额", "0.00", 70),
            GridColumn::number("hc_cs", "使用次数", "0", 60),
            GridColumn::text("a_name", "操作员", 60),
            GridColumn::text("hc_note", "备注", 100)};
}

// The inner join supplies g_name and drops rows whose g_sn has no match in jxc_goods. The selected
// names must match those in Columns().
void Load(SqlRowModel* model) {
    model->setQuery(
        QStringLiteral("SELECT t.id, t.g_sn, g.g_name, t.hc_rq, t.hc_je, t.hc_cs, t.a_name, t.hc_note FROM "
                       "jxc_hycstmp t JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE t.a_name = ? ORDER BY t.id"),
        {Comm::adminName});
    model->open();
}

// No model is reloaded here; a grid that shows these rows needs a Load afterwards.
void Clear() {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hycstmp WHERE a_name = ?"), {Comm::adminName});
}

void Add(SqlRowModel* model) {
    Modal::Show(*F_Hycs_Add());
    Load(model);
}

// The row's id must be in editing before the form is shown. A missing or out-of-range current row
// ends the call without a dialog.
void Modify(DataGrid* grid, SqlRowModel* model) {
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) return;
    F_Hycs_Modi()->editing = grid->value(row, QStringLiteral("id")).toLongLong();
    Modal::Show(*F_Hycs_Modi());
    Load(model);
}

void Delete(DataGrid* grid, SqlRowModel* model) {
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount()) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除该信息吗！"))) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hycstmp WHERE id = ? AND a_name = ?"),
                     {grid->value(row, QStringLiteral("id")), Comm::adminName});
    Load(model);
}

}  // namespace CountCardScratch

#include "moc_Hycs_Add.cpp"
