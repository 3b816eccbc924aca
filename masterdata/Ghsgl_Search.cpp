/*
 * Builds a search dialog from a list of field descriptions and turns the entered values into a
 * grid filter. The constructor makes one control per description, and m_controls[i] belongs to
 * m_fields[i]; resetting and reading both rely on that shared index. After the dialog closes, its
 * opener asks confirmed() and then filter(). The supplier search only supplies the descriptions.
 */
#include "masterdata/Ghsgl_Search.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

PartnerSearchForm::PartnerSearchForm(const char* className, const char* title, std::vector<Field> fields,
                                     QWidget* parent)
    : FormBase(parent), m_fields(std::move(fields)) {
    setObjectName(QString::fromLatin1(className));
    setWindowTitle(QString::fromUtf8(title));
    FormBuilder ui(this);
    // Loops over the member, because the parameter has been moved from by now.
    for (const Field& f : m_fields) {
        QWidget* control = nullptr;
        // The length decides the kind of control: ghs_lxr with 16 becomes a line edit taking 16
        // characters, comType with 0 a combo filled from jxc_ghstype.
        if (f.length > 0) {
            auto* e = ui.make<QLineEdit>(f.name);
            e->setMaxLength(f.length);
            e->setMinimumWidth(220);
            control = e;
        } else {
            control = ui.make<QComboBox>(f.name);
        }
        ui.row(QString::fromUtf8(f.caption), control);
        m_controls.push_back(control);
    }
    Guarded::connect(ui.button("btnOK", QStringLiteral("确定(F5)")), &QPushButton::clicked, this,
                     &PartnerSearchForm::btnOKClick);
    Guarded::connect(ui.button("btnCancel", QStringLiteral("取消(Esc)")), &QPushButton::clicked, this,
                     &QDialog::reject);
    ui.fixedSize();
}

// Finds the control by its Field::name; an unknown name, or the name of a combo, gives null.
QLineEdit* PartnerSearchForm::edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}
QComboBox* PartnerSearchForm::combo(const char* name) const {
    return findChild<QComboBox*>(QString::fromLatin1(name));
}

void PartnerSearchForm::FormActivate() {
    // Without this reset, cancelling after an earlier confirmed search would still count as
    // confirmed. The old m_filter stays in place, so confirmed() has to be checked before filter()
    // is used.
    m_confirmed = false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (auto* e = qobject_cast<QLineEdit*>(m_controls[i])) e->clear();
        if (auto* c = qobject_cast<QComboBox*>(m_controls[i])) {
            Comm::FillCxCombo(c, QString::fromLatin1(m_fields[i].table),
                              QString::fromLatin1(m_fields[i].column), QStringLiteral("id"),
                              QStringLiteral("1"), {});
            // Entry 0 is the blank one, which stands for no restriction.
            c->setCurrentIndex(0);
        }
    }
    if (!m_controls.empty()) m_controls.front()->setFocus();
}

void PartnerSearchForm::btnOKClick() {
    GridFilter filter;
    filter.join = GridFilter::Join::And;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        QString value;
        // Each control matches just one of the two casts. A name typed as " abc " is trimmed and
        // becomes the condition that ghs_name contains "abc"; joined by And, it must hold together
        // with the other non-empty values.
        if (auto* e = qobject_cast<QLineEdit*>(m_controls[i])) value = e->text().trimmed();
        if (auto* c = qobject_cast<QComboBox*>(m_controls[i])) value = c->currentText().trimmed();
        filter.addContains({QString::fromLatin1(m_fields[i].column)}, value);
    }
    m_filter = filter;
    m_confirmed = true;
    accept();
}

TF_Ghsgl_Search::TF_Ghsgl_Search(QWidget* parent)
    : PartnerSearchForm("TF_Ghsgl_Search", "供货商查找",
                        {{"ghs_name", "供货商名称：", "ghs_name", 64},
                         {"ghs_lxr", "联系人：", "ghs_lxr", 16},
                         {"ghs_tele", "联系电话：", "ghs_tele", 32},
                         {"ghs_address", "联系地址：", "ghs_address", 64},
                         {"comType", "供货商类型：", "gt_name", 0, "jxc_ghstype"},
                         {"comZone", "所属地区：", "z_name", 0, "jxc_zone"}},
                        parent) {}

TF_Ghsgl_Search* F_Ghsgl_Search() { return Kept<TF_Ghsgl_Search>::get(); }

#include "moc_Ghsgl_Search.cpp"
