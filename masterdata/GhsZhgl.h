#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QuickPicker;
class SqlRowModel;

// "供货商管理": one supplier's details, audited purchase receipts and returns with their lines, what
// the shop owes it, its note and the log of contacts with it.
class TF_GhsZhgl : public FormBase {
    Q_OBJECT
public:
    explicit TF_GhsZhgl(QWidget* parent = nullptr);

    void FormActivate() override;
    // Shows the picker over the active suppliers, narrowed to the search text.
    void btnQueryClick();
    // Makes the supplier current: details, documents, first document's lines and the amounts.
    void chooseSupplier(const QString& ghsSn);
    void loadLines();
    // "查看单据(&Z)": the print preview of the current document.
    void previewDocument();
    void btnSaveNoteClick();
    void btnLxAddClick();
    void btnLxModiClick();
    void btnLxDeleClick();
    void btnGhsglClick();
    // "供货商账务": the supplier accounts for the shown supplier.
    void btnGhszwClick();

    const QString& ghsSn() const { return m_sn; }

    QLineEdit* tkey = nullptr;
    QLabel *lblName = nullptr, *lblLxr = nullptr, *lblTele = nullptr, *lblAddress = nullptr;
    QLabel *wfyf = nullptr, *wfsf = nullptr, *wfqk = nullptr;
    QTabWidget* pageControl = nullptr;
    DataGrid* gridDocs = nullptr;
    DataGrid* gridLines = nullptr;
    DataGrid* gridLx = nullptr;
    QPlainTextEdit* tnote = nullptr;
    QuickPicker* RzPanel_Ghs1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadContacts();
    void loadNote();
    void openSuppliers();
    void applyColumnRights();
    QString m_sn;
    SqlRowModel* m_docs = nullptr;
    SqlRowModel* m_lines = nullptr;
    SqlRowModel* m_contacts = nullptr;
};

TF_GhsZhgl* F_GhsZhgl();

namespace GhsZhgl {
// An amount label: "0" for 0, else at most two decimals without separators ("0.00" when that shows nothing).
QString AmountLabel(double value);
}  // namespace GhsZhgl
