/*
 * Declares the dialog for the count of one queued line; setLine must run before each showing, or
 * the previous line's values are used again.
 */
#pragma once
#include "platform/FormBase.h"

class QLabel;
class QSpinBox;

// 条码数量: the label count of one queue line.
class TF_Tmdy_Modi : public FormBase {
    Q_OBJECT
public:
    explicit TF_Tmdy_Modi(QWidget* parent = nullptr);
    void setLine(int lineId, const QString& gsn, int count);
    void FormActivate() override;
    void btnSaveClick();

    QLabel* lgsn = nullptr;
    QSpinBox* tsl = nullptr;

private:
    int m_lineId = 0;
    QString m_gsn;
    int m_count = 0;
};

TF_Tmdy_Modi* F_Tmdy_Modi();
