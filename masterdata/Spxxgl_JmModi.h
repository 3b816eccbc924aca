#pragma once
#include <functional>

#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 简码修改: works on the goods focused in the list, and has the list reload after saving.
class TF_Spxxgl_JmModi : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(QWidget* parent = nullptr);
    // Set by the opener before showing: the focused goods and the list's reload.
    void setGoods(int id, const QString& name, const QString& shortCode, std::function<void()> reload);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit* tjm = nullptr;
    QLabel* lName = nullptr;
    int goodsId = 0;

private:
    QString m_name, m_shortCode;
    std::function<void()> m_reload;
};

TF_Spxxgl_JmModi* F_Spxxgl_JmModi();
