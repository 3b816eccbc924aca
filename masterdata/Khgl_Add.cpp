/*
 * Builds the customer form used for both adding and modifying, and implements the adding dialog.
 * KhForm lays out the fields, fills the combos and the salesman tree, checks the entries and
 * gathers them into a CustomerInput; a subclass fills the form in FormActivate and writes in
 * saveValue. The OK button runs saveValue, which calls checkInput before it writes, and the dialog
 * closes only on true. The dialogs come from Kept, so FormActivate has to reset every field or the
 * last customer's entries would show again.
 */
#include "masterdata/Khgl_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "masterdata/Khgl_Type.h"
#include "masterdata/PartnerForm.h"
#include "masterdata/PartnerOps.h"
#include "masterdata/Zone.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "platform/Trees.h"

// The caller name is kept because the type and zone dialogs receive it through argCaller when
// opened from here.
KhForm::KhForm(const QString& caller, QWidget* parent) : FormBase(parent), m_caller(caller) {
    using namespace PartnerForm;
    FormBuilder ui(this);
    kh_name = Line(ui, "kh_name", 128);
    kh_name->setMinimumWidth(300);
    comType = ui.make<QComboBox>("comType");
    btnType = Dots(ui, "btnType");
    comZone = ui.make<QComboBox>("comZone");
    btnZone = Dots(ui, "btnZone");
    kh_lxr = Line(ui, "kh_lxr", 16);
    kh_tele = Line(ui, "kh_tele", 32);
    kh_lwje = Opening(ui, "kh_lwje");
    chkDefault = Check(ui, "chkDefault", QStringLiteral("默认客户"));
    chkForbid = Check(ui, "chkForbid", QStringLiteral("禁用"));
    kh_address = Line(ui, "kh_address", 128);
    kh_note = Line(ui, "kh_note", 200);  // the column holds 200 characters
    chkTree = ui.make<PeopleCheckTree>("chkTree");
    chkTree->setMinimumHeight(120);

    // The order of these calls sets the order of the rows on screen; the widgets were created
    // above so that a row can hold a combo together with its button.
    ui.row(QStringLiteral("客户名称："), kh_name);
    ui.row(QStringLiteral("客户类型："), comType, btnType);
    ui.row(QStringLiteral("所属地区："), comZone, btnZone);
    ui.row(QStringLiteral("联系人："), kh_lxr);
    ui.row(QStringLiteral("联系电话："), kh_tele);
    ui.row(QStringLiteral("期初应收："), kh_lwje);
    FlagRow(ui, chkDefault, chkForbid);
    ui.row(QStringLiteral("联系地址："), kh_address);
    ui.row(QStringLiteral("备        注："), kh_note);
    ui.row(QStringLiteral("所属业务员："), chkTree);
    auto* ok = Finish(ui, QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额,在往来帐款\n"
                                         "中的应收款功能输入期初金额.)"));

    Guarded::connect(ok, &QPushButton::clicked, this, &KhForm::btnOKClick);
    Guarded::connect(btnType, &QPushButton::clicked, this, &KhForm::btnTypeClick);
    Guarded::connect(btnZone, &QPushButton::clicked, this, &KhForm::btnZoneClick);
}

// When saveValue returns false the dialog stays open with the entries intact, so the user can
// correct them.
void KhForm::btnOKClick() {
    if (saveValue()) accept();
}

void KhForm::fillCombos(const QString& type, const QString& zone) {
    Comm::FillCxCombo(comType, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("id"),
                      QStringLiteral("1"), {});
    // findText gives -1 for a name no longer in the table, and index -1 leaves the combo without a
    // selection.
    comType->setCurrentIndex(comType->findText(type));
    Comm::FillCxCombo(comZone, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                      QStringLiteral("1"), {});
    comZone->setCurrentIndex(comZone->findText(zone));
}

// Leaves out the opening amount, the combos and the salesman tree; TF_Khgl_Add::FormActivate
// resets those separately.
void KhForm::clearFields() {
    for (QLineEdit* e : {kh_name, kh_lxr, kh_tele, kh_address, kh_note}) e->clear();
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
}

// Rebuilds the tree from jxc_user on each call, so staff changes show at the next opening. Ticks
// do not survive this, so names must be ticked afterwards.
void KhForm::fillSalesmen() {
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT u_name, u_sn FROM jxc_user ORDER BY id"));
    std::vector<std::pair<QString, QString>> people;
    for (int i = 0; i < r.count(); ++i)
        people.emplace_back(r.text(i, QStringLiteral("u_name")), r.text(i, QStringLiteral("u_sn")));
    chkTree->setPeople(QStringLiteral("选择业务员"), people);
    chkTree->expandAll();
}

// The checks run from cheap to costly and stop at the first failure. A repeated name is no hard
// refusal: the user is asked and may go on.
bool KhForm::checkInput(const QString& exceptId, const QString& question) {
    if (kh_name->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("客户名称必须填写！"));
        return false;
    }
    if (!Partners::SalesmenFit(chkTree->nameList(), chkTree->numberList())) {
        Prompt::Info(Partners::kTooManySalesmen);
        return false;
    }
    // The lookup uses the name as StoredName shapes it, because that form, not the raw entry, is
    // what the table is compared with.
    const QString name = Partners::StoredName(kh_name->text());
    // An empty exceptId means a new customer, compared with every row. When modifying row 12, "id
    // <> 12" leaves out the row itself, so saving with an unchanged name raises no question.
    const bool taken =
        exceptId.isEmpty()
            ? DBO::RowExists(QStringLiteral("SELECT id FROM jxc_khxx WHERE kh_name = ?"), {name})
            : DBO::RowExists(QStringLiteral("SELECT id FROM jxc_khxx WHERE kh_name = ? AND id <> ?"),
                             {name, exceptId.toInt()});
    return !taken || Prompt::Ask(question);
}

// Hands over the field texts untrimmed and unshortened. The opening amount is included even when
// its field is disabled, as it is in the modify dialog.
Partners::CustomerInput KhForm::input() const {
    Partners::CustomerInput in;
    in.name = kh_name->text();
    in.contact = kh_lxr->text();
    in.tele = kh_tele->text();
    in.address = kh_address->text();
    in.note = kh_note->text();
    in.type = comType->currentText();
    in.zone = comZone->currentText();
    in.salesmanNames = chkTree->nameList();
    in.salesmanNumbers = chkTree->numberList();
    in.opening = kh_lwje->value();
    in.isDefault = chkDefault->isChecked();
    in.forbid = chkForbid->isChecked();
    return in;
}

// The inner block ends the argCaller guard before the combos are refilled. The type chosen in the
// dialog is taken over only if it was left by its exit; otherwise both combos stay as they were.
void KhForm::btnTypeClick() {
    {
        Comm::ArgGuard args(Comm::argCaller, m_caller);
        Modal::Show(*F_Khgl_Type());
    }
    if (F_Khgl_Type()->leftByExit()) {
        // Read before fillCombos, which empties and refills the zone combo too.
        const QString zone = comZone->currentText();
        fillCombos(F_Khgl_Type()->chosenName(), zone);
    }
}

void KhForm::btnZoneClick() {
    {
        Comm::ArgGuard args(Comm::argCaller, m_caller);
        Modal::Show(*F_Zone());
    }
    // A zone added there is offered at once; what was chosen stays chosen.
    fillCombos(comType->currentText(), comZone->currentText());
}

TF_Khgl_Add::TF_Khgl_Add(QWidget* parent) : KhForm(QStringLiteral("khgl_add"), parent) {
    setObjectName(QStringLiteral("TF_Khgl_Add"));
    setWindowTitle(QStringLiteral("增加客户"));
}

// Runs at each opening. The combos are refilled from the tables, so types and zones added
// elsewhere appear.
void TF_Khgl_Add::FormActivate() {
    fillCombos({}, {});
    clearFields();
    kh_lwje->setValue(0);
    // The opening amount can be entered only while adding; TF_Khgl_Modi disables the same field.
    kh_lwje->setEnabled(true);
    fillSalesmen();
    kh_name->setFocus();
}

bool TF_Khgl_Add::saveValue() {
    // The empty first argument makes checkInput compare the name with every customer.
    if (!checkInput({}, QStringLiteral("客户已经存在，确认重复添加吗？"))) return false;
    Partners::AddCustomer(input());
    return true;
}

TF_Khgl_Add* F_Khgl_Add() { return Kept<TF_Khgl_Add>::get(); }

#include "moc_Khgl_Add.cpp"
