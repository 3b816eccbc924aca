#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>

#include "platform/FormBase.h"

class FormBuilder;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// Gives a pending stock or return document a new date and, with it, the number that date would get.
// The opener puts the number into `gldjh` and the date into `dateCg` and shows the dialog; "保存(F5)"
// answers "1" in Comm::argSource. The dialog itself only reads; the opener then calls MoveDocument.
class TF_ModiDate : public FormBase {
    Q_OBJECT
public:
    explicit TF_ModiDate(QWidget* parent = nullptr);

    void FormActivate() override;
    void dateCgChange();
    virtual void btnSaveClick();
    void btnExitClick();

    // The opener's step after a saved answer: moves the document `oldNumber` (header `headerTable`,
    // date column `dateColumn`) and its lines of every operator to the number and date shown, taking a
    // fresh number when the shown one has been taken meanwhile (Comm::MoveDocument). Returns the number.
    QString MoveDocument(const QString& headerTable, const QString& dateColumn, const QString& oldNumber);

    QLabel* gldjh = nullptr;
    QDateEdit* dateCg = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // A dialog that edits more of the document adds its rows below the date.
    TF_ModiDate(QWidget* parent, const std::function<void(FormBuilder&)>& moreRows);
    // Takes a date still being typed; false when it was declined or its number is not shown yet.
    bool dateSettled();
    QString openingDate() const { return m_openDate; }
    // The warehouses the document may move to (with the operator binding, those listing the operator),
    // `key` chosen, else the first.
    static void fillWarehouses(QComboBox* box, const QString& key);
    // The invoice number and amount rows show only while invoices are recorded.
    static void showInvoiceRows(std::initializer_list<QWidget*> rows);
    QString openingNumber() const { return m_openNumber; }

    void onSaveKey() override;
    void done(int result) override;

private:
    void restoreOpeningDate();

    QString m_openDate;    // yyyy-MM-dd at activation
    QString m_openNumber;  // number at activation
    QDate m_shownDate;     // the date the shown number belongs to
    bool m_active = false;
    bool m_declined = false;
};

// The dialog, created on first use and kept for the run (Kept).
TF_ModiDate* F_ModiDate();
