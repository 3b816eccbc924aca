#include "masterdata/PartnerForm.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

namespace PartnerForm {

QLineEdit* Line(FormBuilder& ui, const char* name, int length) {
    auto* e = ui.make<QLineEdit>(name);
    e->setMaxLength(length);
    return e;
}

QPushButton* Dots(FormBuilder& ui, const char* name) {
    auto* b = ui.make<QPushButton>(name);
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    return b;
}

NumberEdit* Opening(FormBuilder& ui, const char* name) {
    auto* e = ui.make<NumberEdit>(name);
    e->setDecimals(2);
    e->setDisplayPattern(QStringLiteral("￥,0.00;￥-,0.00"));
    e->setMaxLength(10);
    return e;
}

QCheckBox* Check(FormBuilder& ui, const char* name, const QString& caption) {
    auto* c = ui.make<QCheckBox>(name);
    c->setText(caption);
    return c;
}

void FlagRow(FormBuilder& ui, QCheckBox* first, QCheckBox* second) {
    auto* flags = new QWidget(ui.form());
    auto* box = new QHBoxLayout(flags);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(first);
    box->addWidget(second);
    box->addStretch();
    ui.row(QString(), flags);
}

QPushButton* Finish(FormBuilder& ui, const QString& hint) {
    auto* label = new QLabel(hint, ui.form());
    label->setObjectName(QStringLiteral("lblHint"));
    label->setStyleSheet(QStringLiteral("color: red;"));
    ui.add(label);
    auto* ok = ui.button("btnOK", QStringLiteral("确定(F5)"));
    auto* cancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    if (auto* dialog = qobject_cast<QDialog*>(ui.form()))
        Guarded::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    ui.fixedSize();
    return ok;
}

}  // namespace PartnerForm
