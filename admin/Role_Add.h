#pragma once
#include <QSet>
#include <QString>

#include "platform/FormBase.h"

class ClassTree;
class QCheckBox;
class QLineEdit;
class QPushButton;
namespace Comm {
struct RightsModule;
}

// "增加角色" (also when changing a role): a role's name and rights; Comm::argMode "add" or "modi" (the role
// Comm::argExtra).
class TF_Role_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget* parent = nullptr);

    void FormActivate() override;
    void setChkTree();
    void chkSeleClick();
    void btnOKClick();

    QLineEdit* tname = nullptr;
    ClassTree* chkTree = nullptr;
    QCheckBox* chkSele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Tree key of right `position` (1-based) of a module ("cggl:3").
    static QString rightKey(const QString& column, int position);
    // A module's flag text from the ticked keys: one "1" or "0" per right in position order.
    static QString flagText(const Comm::RightsModule& module, const QSet<QString>& ticked);

private:
    QString m_id;  // the modified row
};

TF_Role_Add* F_Role_Add();
