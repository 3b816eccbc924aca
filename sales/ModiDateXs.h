#pragma once
#include <QPointer>

#include "kit/dialogs/ModiDate.h"

class DocumentWindow;
class NumberEdit;
class QComboBox;
class QLineEdit;

// "修改开单日期" of the sales window's pending tab: the date, and with it the number, of the pending
// sale under the cursor, together with its warehouse, handler and invoice fields. The opener sets its
// window, then shows it modally.
class TF_ModiDateXs : public TF_ModiDate {
    Q_OBJECT
public:
    explicit TF_ModiDateXs(QWidget* parent = nullptr);

    void setSource(DocumentWindow* window);
    void FormActivate() override;
    void btnSaveClick() override;

    QComboBox* comCk2 = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tfpno = nullptr;
    NumberEdit* tfpje = nullptr;
    QLabel* lblFp = nullptr;
    QLabel* lblFpje = nullptr;

private:
    QPointer<DocumentWindow> m_source;
};

TF_ModiDateXs* F_ModiDateXs();
