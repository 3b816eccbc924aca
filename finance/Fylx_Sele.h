#pragma once
#include <QString>

#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "类型设置": adds a type of the type window's direction (argResult "add") or renames the type it handed
// over ("modi"); vouchers already saved keep the old name.
class TF_Fylx_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Fylx_Sele(QWidget* parent = nullptr);
    // Handed over by the type window before each showing: its direction and, for a rename, the type.
    void setType(bool income, qint64 id = 0, const QString& name = {}, const QString& note = {});
    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tname = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    bool m_income = false;
    qint64 m_id = 0;
    QString m_name, m_note;
};

TF_Fylx_Sele* F_Fylx_Sele();
