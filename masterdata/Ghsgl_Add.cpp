/*
 * Builds the supplier entry form shared by adding and modifying, and implements adding. The
 * constructor only lays out and connects the widgets; FormActivate loads the lists and resets the
 * fields. Confirming runs the subclass's saveValue(), which passes the record gathered by input()
 * to Partners. Type and zone are handled as names, and each has a maintenance dialog after which
 * its list can be read again. The zone panel is a child widget lying over the form, so while it is
 * open it gets F5, Escape and F8 first.
 */
#include "masterdata/Ghsgl_Add.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "kit/doc/QuickPicker.h"
#include "masterdata/Ghsgl_Type.h"
#include "masterdata/PartnerForm.h"
#include "masterdata/PartnerOps.h"
#include "masterdata/Zone.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

GhsForm::GhsForm(const QString& caller, QWidget* parent) : FormBase(parent), m_caller(caller) {
    using namespace PartnerForm;
    FormBuilder ui(this);
    ghs_name = Line(ui, "ghs_name", 128);
    ghs_name->setMinimumWidth(300);
    comType = ui.make<QComboBox>("comType");
    btnType = Dots(ui, "btnType");
    tZone = Line(ui, "tZone", 16);
    tZone->setPlaceholderText(QStringLiteral("不存在的地区保存后会自动加入"));
    btnZone = Dots(ui, "btnZone");
    ghs_lxr = Line(ui, "ghs_lxr", 16);
    ghs_tele = Line(ui, "ghs_tele", 32);
    ghs_lwje = Opening(ui, "ghs_lwje");
    chkDefault = Check(ui, "chkDefault", QStringLiteral("默认供货商"));
    chkForbid = Check(ui, "chkForbid", QStringLiteral("禁用"));
    ghs_address = Line(ui, "ghs_address", 128);
    ghs_note = Line(ui, "ghs_note", 255);

    ui.row(QStringLiteral("供货商名称："), ghs_name);
    ui.row(QStringLiteral("供货商类型："), comType, btnType);
    ui.row(QStringLiteral("所属地区："), tZone, btnZone);
    ui.row(QStringLiteral("联系人："), ghs_lxr);
    ui.row(QStringLiteral("联系电话："), ghs_tele);
    ui.row(QStringLiteral("期初应付："), ghs_lwje);
    FlagRow(ui, chkDefault, chkForbid);
    ui.row(QStringLiteral("联系地址："), ghs_address);
    ui.row(QStringLiteral("备        注："), ghs_note);
    auto* ok = Finish(ui, QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n"
                                         "可以在往来帐款的应付款功能中输入期初金额.)"));

    // The zone panel lies over the form under the zone field, hidden until asked for.
    cxPanelZone = new QuickPicker(this);
    cxPanelZone->setObjectName(QStringLiteral("cxPanelZone"));
    cxPanelZone->btnOK->setObjectName(QStringLiteral("btnZOK"));
    cxPanelZone->btnExit->setObjectName(QStringLiteral("btnZExit"));
    btnZAdd = new QPushButton(QStringLiteral("添加(F8)"), cxPanelZone);
    btnZAdd->setObjectName(QStringLiteral("btnZAdd"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
    // trigger this one.
    btnZAdd->setAutoDefault(false);
    // The last item of the picker's layout is taken as its button bar, and index 1 makes the new
    // button the second one there. If either layout is not a box layout, the cast gives null and
    // the button is not inserted.
    if (auto* box = qobject_cast<QBoxLayout*>(cxPanelZone->layout()))
        if (auto* bar = qobject_cast<QBoxLayout*>(box->itemAt(box->count() - 1)->layout()))
            bar->insertWidget(1, btnZAdd);

    Guarded::connect(ok, &QPushButton::clicked, this, &GhsForm::btnOKClick);
    Guarded::connect(btnType, &QPushButton::clicked, this, &GhsForm::btnTypeClick);
    Guarded::connect(btnZone, &QPushButton::clicked, this, &GhsForm::btnZoneClick);
    Guarded::connect(btnZAdd, &QPushButton::clicked, this, &GhsForm::btnZAddClick);
    // Typing narrows the list only while the panel is open. isHidden() reports the panel's own
    // hidden state, whether or not the form around it is on screen.
    Guarded::connect(tZone, &QLineEdit::textChanged, this, [this] {
        if (!cxPanelZone->isHidden()) filterZones();
    });
    // Writing the name back fires textChanged, so the handler above filters again if the panel is
    // still open at that moment.
    Guarded::connect(cxPanelZone, &QuickPicker::picked, this, [this](int row) {
        tZone->setText(cxPanelZone->grid->value(row, QStringLiteral("z_name")).toString());
    });
}

void GhsForm::btnOKClick() {
    // A false result keeps the dialog open with everything the user typed.
    if (saveValue()) accept();
}

void GhsForm::fillTypes(const QString& name) {
    Comm::FillCxCombo(comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                      QStringLiteral("1"), {});
    // findText() gives -1 for a name that is not in the list; the combo then has no selection and
    // input() reads an empty type.
    comType->setCurrentIndex(comType->findText(name));
}

// Reads the zones again and leaves the panel closed. A caller that wants it open must show it
// afterwards, as btnZAddClick() does.
void GhsForm::openZones() {
    cxPanelZone->hide();
    cxPanelZone->setSource(QStringLiteral("SELECT * FROM jxc_zone ORDER BY id"), {},
                           {GridColumn::text(QStringLiteral("z_sn"), QStringLiteral("编号"), 70),
                            GridColumn::text(QStringLiteral("z_name"), QStringLiteral("所属地区"), 130),
                            GridColumn::text(QStringLiteral("z_jm"), QStringLiteral("简码"), 70)},
                           {QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_jm")});
}

// Leaves out the opening amount and the type combo; the FormActivate() of each dialog sets those
// itself.
void GhsForm::clearFields() {
    for (QLineEdit* e : {ghs_name, tZone, ghs_lxr, ghs_tele, ghs_address, ghs_note}) e->clear();
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
}

// Texts are taken as typed, without trimming; saveValue() trims only to test for a blank name.
Partners::SupplierInput GhsForm::input() const {
    Partners::SupplierInput in;
    in.name = ghs_name->text();
    in.contact = ghs_lxr->text();
    in.tele = ghs_tele->text();
    in.address = ghs_address->text();
    in.note = ghs_note->text();
    in.type = comType->currentText();
    in.zone = tZone->text();
    in.opening = ghs_lwje->value();
    in.isDefault = chkDefault->isChecked();
    in.forbid = chkForbid->isChecked();
    return in;
}

// The inner braces end the guard before the combo is refilled, so the caller name is set only
// while the dialog shows. Unless the dialog was left by its exit, the combo keeps its entries and
// selection.
void GhsForm::btnTypeClick() {
    {
        Comm::ArgGuard args(Comm::argCaller, m_caller);
        Modal::Show(*F_Ghsgl_Type());
    }
    if (F_Ghsgl_Type()->leftByExit()) fillTypes(F_Ghsgl_Type()->chosenName());
}

void GhsForm::filterZones() { cxPanelZone->search(tZone->text()); }

void GhsForm::btnZoneClick() {
    // The panel's parent is the form, so the point below the zone field is mapped to form
    // coordinates. A field at (90, 60) that is 24 high puts the panel's top left corner at (90,
    // 84).
    const QPoint at = tZone->mapTo(this, QPoint(0, tZone->height()));
    cxPanelZone->setGeometry(at.x(), at.y(), 330, 230);
    filterZones();
}

void GhsForm::btnZAddClick() {
    {
        Comm::ArgGuard args(Comm::argCaller, m_caller);
        Modal::Show(*F_Zone());
    }
    // Must be read before openZones(), which hides the panel. Reopening also applies the text of
    // the zone field to the reloaded rows.
    const bool shown = !cxPanelZone->isHidden();
    openZones();
    if (shown) btnZoneClick();
}

void GhsForm::keyPressEvent(QKeyEvent* event) {
    if (!cxPanelZone->isHidden()) {
        // F5 and Escape stop here only when the panel reports them as handled; otherwise they go
        // on to FormBase like any other key.
        if (event->key() == Qt::Key_F5 && cxPanelZone->handleSave()) return;
        if (event->key() == Qt::Key_Escape && cxPanelZone->handleExit()) return;
        if (event->key() == Qt::Key_F8) {
            btnZAdd->click();
            return;
        }
    }
    FormBase::keyPressEvent(event);
}

TF_Ghsgl_Add::TF_Ghsgl_Add(QWidget* parent) : GhsForm(QStringLiteral("ghsgl_add"), parent) {
    setObjectName(QStringLiteral("TF_Ghsgl_Add"));
    setWindowTitle(QStringLiteral("添加供货商"));
}

void TF_Ghsgl_Add::FormActivate() {
    fillTypes(QString());
    // Closes the panel before clearFields() empties the zone field, so the textChanged handler
    // finds it hidden and does not filter.
    openZones();
    clearFields();
    ghs_lwje->setValue(0);
    ghs_lwje->setEnabled(true);
    ghs_name->setFocus();
}

bool TF_Ghsgl_Add::saveValue() {
    if (ghs_name->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("供货商名称必须填写！"));
        return false;
    }
    // A name already in use is a question, not an error: the user may confirm and store it twice.
    // The lookup uses the result of StoredName(), not the raw text of the field.
    if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_ghsxx WHERE ghs_name = ?"),
                       {Partners::StoredName(ghs_name->text())}) &&
        !Prompt::Ask(QStringLiteral("供货商名称已经存在，确认重复添加吗？")))
        return false;
    Partners::AddSupplier(input());
    return true;
}

TF_Ghsgl_Add* F_Ghsgl_Add() { return Kept<TF_Ghsgl_Add>::get(); }

#include "moc_Ghsgl_Add.cpp"
