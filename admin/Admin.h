#pragma once
#include "kit/ListWindow.h"

// "操作员设置": the operator list: add, modify, delete, copy and paste operators.
class TF_Admin : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnRCopyClick();
    void btnRPasteClick();
    bool hasCopy() const { return m_hasCopy; }

private:
    // The copy buffer, kept for the run; the flag is cleared on each activation.
    bool m_hasCopy = false;
    QString m_copyName, m_copyRole, m_copyPwd;
    double m_copyZreoje = 0;
};

TF_Admin* F_Admin();

namespace Admin {
// Whether the current operator may change or delete the operator `sn`: an operator of the
// administrator role is the administrator role's alone. Shows the refusal when not.
bool MayTouchOperator(const QString& sn);
// Deletes an operator after its checks and the question; true when it deleted.
bool DeleteOperator(const QString& sn, const QString& name);
}  // namespace Admin
