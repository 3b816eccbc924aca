#pragma once
#include "admin/Sjtxgl_Add.h"

// The reminder of the list's current row, as the list shows it.
struct ReminderRow {
    int id = 0;
    QString gSn;
    QString gName;
    QString note;
    int kind = 1;
    QString txSj;
    QString target;  // the target's name as listed ("全体人员" or an operator)
};

class TF_Sjtxgl_Modi : public ReminderForm {
    Q_OBJECT
public:
    explicit TF_Sjtxgl_Modi(QWidget* parent = nullptr);
    void FormActivate() override;

    ReminderRow row;  // set by the list before showing

protected:
    void saveValue() override;
};

TF_Sjtxgl_Modi* F_Sjtxgl_Modi();
