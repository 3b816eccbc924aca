#pragma once
#include <QStringList>
#include <vector>

#include "platform/FormBase.h"

class QLineEdit;
class QPushButton;

// "快捷键设置": a key for each till function. Releasing a key in a function's box stores it at once,
// unless another function (or a fixed key: help, checkout, screen lock) has it.
class TF_PosKey : public FormBase {
    Q_OBJECT
public:
    explicit TF_PosKey(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnStartClick();
    // Assigns key `code` to the function: stored and shown, refused with the owner's name, or ignored
    // when the key has no name (letters, digits, Enter, up and down).
    void saveValue(const QString& function, int code);

    // One box per function, in the order of PosComm::FunctionCaptions (修改折扣's is hidden).
    std::vector<QLineEdit*> keyBoxes;
    QPushButton* btnStart = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

TF_PosKey* F_PosKey();
