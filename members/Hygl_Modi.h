#pragma once
#include "members/MemberDialog.h"

class MemberForm;

// 修改会员信息: edits the current member's personal data, level, mode, status, automatic level,
// validity, password and photo. Card number, points, stored value, join date and referrer are shown
// only; a camera photo or a deletion takes effect at once.
class TF_Hygl_Modi : public MemberDialog {
    Q_OBJECT
public:
    explicit TF_Hygl_Modi(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    MemberForm* form = nullptr;

private:
    void pointsCheck();

    bool m_updating = false;
    bool m_birthdayKnown = false;
    double m_totalPoints = 0;  // hy_zjf: automatic levels band on it, as the save does  // a stored birthday,
                               // or one the user set
};

TF_Hygl_Modi* F_Hygl_Modi();
