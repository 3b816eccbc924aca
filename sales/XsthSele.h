#pragma once
#include <QString>

#include "kit/doc/LineEditor.h"

class DocumentWindow;

// "商品信息(销售退货)": one line of a customer return, for the return picker's basket ("xsth_add" a new
// basket row, "xsth_modi" a basket row) or for the return window ("xsth" a working line, "xsth_modish"
// a line of the pending return under the cursor). argDocKind "xsth" takes warehouse, member and date
// from the window's entry tab, "xsthsh" from the pending return under the cursor. Only a quantity of 0
// is refused; the cost is the one at the return's date, taken on confirm.
class TF_Xsth_Sele : public DocLineEditor {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick() override;

    QString seleCkSn;            // the return's warehouse
    QString seleDate;            // the return's date
    NumberEdit* tlsj = nullptr;  // 零售价, display only

protected:
    // The lists are for reading: a double click takes nothing over.
    void quoteChosen(int) override {}

private:
    void write(const LineMath::Line& l, double cost, const QString& remark);

    QWidget* m_retailRow[2] = {};
};

TF_Xsth_Sele* F_Xsth_Sele();
