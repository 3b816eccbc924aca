#pragma once
// The companion dialogs of the invoice windows: a hand invoice added or changed, the invoice of a
// document row registered, the running balances recomputed.
#include <QDate>

#include "finance/Invoices.h"
#include "finance/PartnerLedger.h"
#include "platform/FormBase.h"

class InvoiceWindow;
class NumberEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Base of the two dialogs that edit a row of the window (hand invoices, a document's invoice).
class InvoiceDialog : public FormBase {
    Q_OBJECT
public:
    // The window whose current row the dialog reads; its opener sets it before showing.
    void setSource(InvoiceWindow* window) { m_source = window; }
    void btnOKClick();

    QLabel* lblTitle = nullptr;
    QLabel* lblName = nullptr;    // the party
    QLabel* lblYe = nullptr;      // "应开金额："
    QLabel* lblDjh = nullptr;     // the number
    QDateEdit* dateKp = nullptr;  // "开票日期："
    QLineEdit* tfpno = nullptr;   // "发票号码："
    NumberEdit* tje = nullptr;    // "开票金额："
    QComboBox* comUser = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    InvoiceDialog(const InvoiceSide& side, QWidget* parent);
    // The party, balance and number rows, then the dialog's own, then the common fields and buttons.
    void build(const QString& caption, const std::function<void(class FormBuilder&)>& own);
    void fillStaff();
    bool staffChosen();
    QString staffKey() const;
    QString field(const char* name) const;
    // Checks and saves; true when the dialog may close.
    virtual bool save() = 0;
    const InvoiceSide& m_side;
    InvoiceWindow* m_source = nullptr;
    bool m_loading = false;
};

// "进货发票设置 " / "销售发票设置": argMode "add" adds a hand invoice for the window's party, "modi"
// changes the window's current one.
class InvoiceEdit : public InvoiceDialog {
    Q_OBJECT
public:
    void FormActivate() override;
    bool adding() const { return m_adding; }

protected:
    InvoiceEdit(const InvoiceSide& side, const QString& objectName, QWidget* parent);
    bool save() override;

private:
    bool m_adding = true;
};

// "采购发票设置" / "销售发票设置": the invoice of the window's current document row.
class InvoiceRegister : public InvoiceDialog {
    Q_OBJECT
public:
    void FormActivate() override;

    QLabel* lblYfje = nullptr;  // "应开金额："
    QLabel* lblRq = nullptr;    // "采购日期：" / "销售日期："

protected:
    InvoiceRegister(const InvoiceSide& side, const QString& objectName, QWidget* parent);
    bool save() override;
};

// "重新计算发票数据": re-chains the invoice ledger of the party the window picked, or of every party of
// the side, from the statistics period's first day; answers "1" in argMode after a run.
class InvoiceRecompute : public RecomputeDialog {
    Q_OBJECT
protected:
    InvoiceRecompute(const InvoiceSide& side, const QString& objectName, QWidget* parent);
};
