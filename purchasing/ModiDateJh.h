#pragma once
#include <QPointer>

#include "kit/dialogs/ModiDate.h"

class DocumentWindow;
class NumberEdit;
class QComboBox;
class QLineEdit;

// "修改开单日期" of the purchase windows' pending tab: the date, and with it the number, of the pending
// document under the cursor, together with its supplier, warehouse, handler and invoice fields. The
// opener sets argSource ("cgjh") and its window, then shows it modally.
class TF_ModiDateJh : public TF_ModiDate {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(QWidget* parent = nullptr);

    void setSource(DocumentWindow* window) { m_source = window; }
    void FormActivate() override;
    void btnSaveClick() override;

    QComboBox* comCk2 = nullptr;
    QComboBox* comGhs = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tfpno = nullptr;
    NumberEdit* tfpje = nullptr;
    QLabel* lblFp = nullptr;
    QLabel* lblFpje = nullptr;

private:
    QPointer<DocumentWindow> m_source;
};

TF_ModiDateJh* F_ModiDateJh();
