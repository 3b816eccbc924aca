#pragma once
#include "members/MemberDialog.h"

class MemberPhoto;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;

// 修改会员信息: edits the current member's personal data, level, mode, status, automatic level,
// validity, password and photo. Card number, points, stored value, join date and referrer are shown
// only; a camera photo or a deletion takes effect at once.
class TF_Hygl_Modi : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QLineEdit* edtBh = nullptr;
    QLineEdit* edtName = nullptr;
    NumberEdit* edtJf = nullptr;
    QLineEdit* edtPwd = nullptr;
    QLineEdit* edtPwd2 = nullptr;
    QCheckBox* chkStatus = nullptr;
    QComboBox* comYhfs = nullptr;
    QComboBox* comHyfl = nullptr;
    NumberEdit* edtZhje = nullptr;
    QCheckBox* chkQx = nullptr;
    QDateEdit* dateDq = nullptr;
    QCheckBox* chkSj = nullptr;
    QComboBox* comSex = nullptr;
    QDateEdit* dateSr = nullptr;
    QLineEdit* edtTele = nullptr;
    QDateEdit* dateJr = nullptr;
    QLineEdit* edtNote = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLineEdit* edtZdy[6] = {};
    QLineEdit* edtJsr = nullptr;
    MemberPhoto* photo = nullptr;

private:
    void pointsCheck();

    bool m_updating = false;
    bool m_birthdayKnown = false;  // a stored birthday, or one the user set
};

TF_Hygl_Modi* F_Hygl_Modi();
