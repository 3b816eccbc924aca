#pragma once
#include <QString>

#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "部门信息": adds a department (argMode "add") or renames the one the department window handed over
// ("modi"). Ledger rows that copied the old name keep it.
class TF_Dept_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget* parent = nullptr);
    // The department a rename changes, handed over by the department window before the showing.
    void setDepartment(qint64 id, const QString& sn, const QString& name);
    void FormActivate() override;
    void btnSaveClick();
    // The number of the department the last save added or changed.
    const QString& saved() const { return m_saved; }

    QLineEdit* tname = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;

private:
    QString m_saved;
    qint64 m_id = 0;
    QString m_sn, m_name;
};

TF_Dept_Sele* F_Dept_Sele();
