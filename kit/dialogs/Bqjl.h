#pragma once
#include "platform/FormBase.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

// The sticky note: one rich-text note kept as HTML in jxc_bqjl.bq_txt (the first row; the row is
// inserted at the first save). Closing saves it; an empty note is saved as "无内容".
class TF_Bqjl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Bqjl(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnFindClick();
    void btnTimeClick();

    QTextEdit* bqNote = nullptr;
    QLineEdit* tword = nullptr;
    QPushButton* btnFind = nullptr;
    QToolButton* btnTime = nullptr;
    QFontComboBox* fontName = nullptr;
    QSpinBox* fontSize = nullptr;
    QComboBox* fontColor = nullptr;
    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnUnderline = nullptr;

protected:
    void onSaveKey() override;
    void done(int result) override;

private:
    void save();
    void syncControls();

    bool m_loaded = false;
};

TF_Bqjl* F_Bqjl();
