/*
 * Keeps the filter inputs together with the answer they produce, which is valid only between a
 * confirmed OK and the next FormActivate.
 */
#pragma once
#include "members/MemberList.h"
#include "platform/FormBase.h"

class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// 高级查询: extra conditions of the member search; the member list applies the conditions the
// dialog hands back when it was confirmed.
class TF_Hygl_Gjcx : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hygl_Gjcx(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    // Goes false at each FormActivate and true only at the end of btnOKClick, so cancelling leaves
    // it false.
    bool confirmed() const { return m_confirmed; }
    // Still holds the last confirmed answer after a later cancel; check confirmed() first.
    const Members::ExtraConditions& conditions() const { return m_conditions; }

    QCheckBox* chkYh = nullptr;
    QComboBox* comYh = nullptr;
    QCheckBox* chkJf = nullptr;
    QComboBox* comJf = nullptr;
    NumberEdit* tJf = nullptr;
    QCheckBox* chkXf = nullptr;
    QComboBox* comXf = nullptr;
    NumberEdit* tXf = nullptr;
    QCheckBox* chkZh = nullptr;
    QComboBox* comZh = nullptr;
    NumberEdit* tZh = nullptr;
    QCheckBox* chkSr = nullptr;
    QDateEdit* dateSr1 = nullptr;
    QDateEdit* dateSr2 = nullptr;
    QCheckBox* chkJr = nullptr;
    QDateEdit* dateJr1 = nullptr;
    QDateEdit* dateJr2 = nullptr;
    QCheckBox* chkDq = nullptr;
    QDateEdit* dateDq1 = nullptr;
    QDateEdit* dateDq2 = nullptr;
    QCheckBox* chkZj = nullptr;
    QLineEdit* tZjhm = nullptr;
    QCheckBox* chkDz = nullptr;
    QLineEdit* tAddress = nullptr;
    // The one filter without a tick box: its first entry stands for no condition.
    QComboBox* comStatus = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // Condition text and values in matching order; replaced as a whole, never edited in part.
    Members::ExtraConditions m_conditions;
    bool m_confirmed = false;
};

TF_Hygl_Gjcx* F_Hygl_Gjcx();
