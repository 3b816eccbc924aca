#pragma once
#include <vector>

#include "platform/FormBase.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "批量删除期初建账商品": deletes the opening entries of the stock rows selected in the workbench,
// each goods on its own; goods with business stay and are named in the result box.
class TF_Qcjz_Dele : public FormBase {
    Q_OBJECT
public:
    struct Row {
        QString gSn;
        QString name;
    };
    explicit TF_Qcjz_Dele(QWidget* parent = nullptr);
    void FormActivate() override;
    // The warehouse and the selected rows, in selection order.
    void setRows(const QString& ckSn, std::vector<Row> rows);
    // "确认删除(F5)": after the question, every row in order.
    void btnOKClick();

    int deleted = 0;   // entries deleted by the last run
    bool ran = false;  // the last showing ran a deletion

    QLabel* lblCount = nullptr;
    QPlainTextEdit* mResult = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override { btnOKClick(); }

private:
    QString m_ckSn;
    std::vector<Row> m_rows;
};

TF_Qcjz_Dele* F_Qcjz_Dele();
