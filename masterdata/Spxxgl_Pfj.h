#pragma once
#include <functional>

#include "platform/FormBase.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// 批量定义批发价: works on the class of the goods focused in the list, or on every goods, and has the
// list reload after saving.
class TF_Spxxgl_Pfj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pfj(QWidget* parent = nullptr);
    // Set by the opener before showing: the focused goods' class and the list's reload.
    void setClass(const QString& gcSn, const QString& gcName, std::function<void()> reload);
    void FormActivate() override;
    void btnOKClick();

    QComboBox* comFw = nullptr;
    QLabel* lbName = nullptr;
    QDoubleSpinBox* tjgbl = nullptr;
    QString classSn;

private:
    QString m_className;
    std::function<void()> m_reload;
};

TF_Spxxgl_Pfj* F_Spxxgl_Pfj();
