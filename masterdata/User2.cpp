/*
 * Lets the user choose a staff member and puts the choice into a document's combo box. StaffPicker
 * supplies that combo and the name of the column that marks its area. FormActivate builds the
 * query for each showing, tkeyChange narrows the loaded list, and btnOKClick refills the combo and
 * selects the person. Adding and changing staff depend on a right that is checked at each showing.
 */
#include "masterdata/User2.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/StaffPicker.h"
#include "masterdata/Staff.h"
#include "masterdata/User_Add.h"
#include "masterdata/User_Modi.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"

namespace {
// Includes the hidden u_jm, so initials find a name as well.
const QStringList kSearchFields = {QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                   QStringLiteral("u_tele"), QStringLiteral("u_address")};
}

TF_User2::TF_User2(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_User2"));
    setWindowTitle(QStringLiteral("选择经办人"));
    resize(760, 440);
    FormBuilder ui(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请输入员工信息查询："), this));
    tkey = ui.make<QLineEdit>("tkey");
    bar->addWidget(tkey, 1);
    ui.add(bar);
    m_model = new SqlRowModel(this);
    cxGrid1 = ui.make<DataGrid>("cxGrid1");
    cxGrid1->setColumns(Staff::Columns());
    cxGrid1->setModel(m_model);
    ui.add(cxGrid1, 1);
    btnAdd = ui.button("btnAdd", QStringLiteral("添加(F8)"));
    btnModi = ui.button("btnModi", QStringLiteral("修改(F9)"));
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    // textChanged also fires when the program changes the text, which is why FormActivate blocks
    // the signals while it clears the field.
    Guarded::connect(tkey, &QLineEdit::textChanged, this, &TF_User2::tkeyChange);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, &TF_User2::btnOKClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_User2::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_User2::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_User2::btnModiClick);
}

void TF_User2::FormActivate() {
    QString sql = QStringLiteral(
        "SELECT id, u_sn, u_name, u_jm, u_duty, u_tc, u_tele, u_address, u_note, u_cgpl, "
        "u_xspl, u_cg, u_xs, u_kc, u_fdmc FROM jxc_user WHERE u_jy = 0");
    DBO::Params params;
    // The condition comes with values for its placeholders in params, so it must be built before
    // setQuery receives them. ORDER BY is appended last because this AND still belongs to the
    // WHERE clause.
    if (Comm::OwnListsRestricted())
        sql += QStringLiteral(" AND ") + Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    m_model->setQuery(sql + QStringLiteral(" ORDER BY id"), params);
    // Drops the filter of the previous search, so the list opens complete and agrees with the
    // emptied search field.
    m_model->setFilter(GridFilter());
    m_model->open();
    const bool mayEdit = Comm::HasRight(QStringLiteral("qtcz"), 4);
    btnAdd->setVisible(mayEdit);
    btnModi->setVisible(mayEdit);
    // The filter is already reset; without the block, clear would run tkeyChange and set it a
    // second time.
    tkey->blockSignals(true);
    tkey->clear();
    tkey->blockSignals(false);
    tkey->setFocus();
}

void TF_User2::tkeyChange() {
    // A row stays when one of the fields matches one of the forms of the typed text.
    m_model->setFilter(GridFilter::anyOf(kSearchFields, Comm::SearchForms(tkey->text())));
}

// With no current row the name stays empty and the combo ends up with nothing selected. Without a
// target combo or a flag the window just closes with accept.
void TF_User2::btnOKClick() {
    const int row = cxGrid1->currentRow();
    const QString name = row < 0 ? QString() : m_model->text(row, QStringLiteral("u_name"));
    const QString flag = StaffPicker::Flag();
    if (QComboBox* combo = StaffPicker::Target(); combo && !flag.isEmpty()) {
        // The document's combo lists every active person of its area, whatever this list shows.
        Comm::FillKeyedComboWhere(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"),
                                  QStringLiteral("u_sn"), QStringLiteral("id"),
                                  QStringLiteral("where u_jy = 0 and %1 <> 0").arg(flag), {});
        // The person may be missing from the refilled combo when his column for this area is 0.
        // findText then returns -1, which clears the selection instead of choosing someone else.
        combo->setCurrentIndex(name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly));
    }
    accept();
}

void TF_User2::btnAddClick() {
    // F8 arrives here even when the button is hidden, so this test is what keeps the key from
    // working without the right.
    if (btnAdd->isHidden()) return;
    Modal::Show(*F_User_Add());
    m_model->open();
}

void TF_User2::btnModiClick() {
    if (btnModi->isHidden() || cxGrid1->rowCount() == 0 || cxGrid1->currentRow() < 0) return;
    // Read before the dialog opens, because it is needed again after the model has been reloaded.
    const QString id = m_model->text(cxGrid1->currentRow(), QStringLiteral("id"));
    {
        // The inner block ends the guard before the list is reloaded, so argExtra carries the id
        // just for the dialog.
        Comm::ArgGuard args(Comm::argExtra, id);
        Modal::Show(*F_User_Modi());
    }
    m_model->open();
    // Found by id, since the name may have been changed in the dialog.
    cxGrid1->locate(QStringLiteral("id"), id);
}

void TF_User2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F8) return btnAddClick();
    if (event->key() == Qt::Key_F9) return btnModiClick();
    FormBase::keyPressEvent(event);
}

TF_User2* F_User2() { return Kept<TF_User2>::get(); }

#include "moc_User2.cpp"
