#pragma once
// "商品信息(商品报损)" / "商品信息(商品报溢)": one goods with its stock in the document's warehouse, and
// the quantity and note of a picked goods or a line. A line keeps the unit value it was entered with.
#include <QString>

#include "platform/FormBase.h"

class GoodsPanel;
class NumberEdit;
class QLineEdit;
class QPushButton;

// What the editor edits: mode "bsby" (a line of the entry tab), "bsby_add" (a new picked goods),
// "bsby_modi" (a picked goods, `rowId` its scratch row) or "bsby_sh" (a line of a pending document).
struct BsbyLine {
    QString mode;
    QString goodsSn;
    qint64 rowId = 0;  // the line or scratch row; 0 for a new pick
    QString ckSn;      // the document's warehouse
    bool loss = true;  // the document's kind: its line table and the caption
};

class TF_Bsby_Sele : public FormBase {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    BsbyLine line;  // set by the opener before each showing
    bool wrote = false;

    GoodsPanel* goods = nullptr;
    NumberEdit* tsl = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    void onSaveKey() override;
};

TF_Bsby_Sele* F_Bsby_Sele();

// Shows the editor on `line` (argMode and argGoodsSn name it meanwhile); true when it wrote.
bool ShowBsbySele(const BsbyLine& line);
