/*
 * Takes one department name and writes it through Finance, as a new row or over the department
 * handed in by setDepartment. Comm::argMode decides between the two both when the field is filled
 * and when it is saved, so it must keep its value for the whole showing.
 */
#include "finance/Dept_Sele.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "finance/ExpenseBook.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Dept_Sele::TF_Dept_Sele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Dept_Sele"));
    setWindowTitle(QStringLiteral("部门信息"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    tname->setMinimumWidth(240);
    ui.row(QStringLiteral("部门名称："), tname);
    FormBar bar = ui.bar();
    bar.stretch();
    btnSave = bar.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Dept_Sele::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    ui.fixedSize();
}

void TF_Dept_Sele::setDepartment(qint64 id, const QString& sn, const QString& name) {
    m_id = id;
    m_sn = sn;
    m_name = name;
}

void TF_Dept_Sele::FormActivate() {
    // Cleared at the start, so a showing that is cancelled does not leave the number of an earlier
    // save in saved().
    m_saved.clear();
    // Adding starts empty, not with the name last typed.
    if (Comm::argMode == QLatin1String("modi"))
        tname->setText(m_name);
    else
        tname->clear();
    tname->setFocus();
}

void TF_Dept_Sele::onSaveKey() { btnSave->click(); }

void TF_Dept_Sele::btnSaveClick() {
    // Trimmed only for this test, which stops a name of blanks; the text goes on as typed and
    // Finance trims it.
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("部门名称必须填写！"));
        return tname->setFocus();
    }
    // Any mode other than "modi" adds. If Finance throws, accept() is not reached and m_saved
    // stays empty.
    if (Comm::argMode == QLatin1String("modi")) {
        Finance::ModifyDepartment(m_id, tname->text());
        // A rename leaves the number as it was, so the one handed in is the answer.
        m_saved = m_sn;
    } else {
        m_saved = Finance::AddDepartment(tname->text());
    }
    accept();
}

TF_Dept_Sele* F_Dept_Sele() { return Kept<TF_Dept_Sele>::get(); }

#include "moc_Dept_Sele.cpp"
