#pragma once
#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QuickPicker;
class SqlRowModel;
class WindowName;

// "业务员管理": one staff member at a time with the audited documents he handled and their lines,
// his purchase and sales totals, a remark and a dated log.
class TF_Ywygl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Ywygl(QWidget* parent = nullptr);

    void FormActivate() override;
    void tkeyChange();
    void btnQueryClick();
    // Takes the staff panel's current row (also its double click and F5).
    void staffPicked(int row);
    void btnUserClick();
    void itemYjClick(const WindowName& windowClass);
    void loadLines();
    void itemViewClick();  // "查看单据(&Z)"
    void tabChanged(int index);
    void btnSaveNoteClick();
    void btnAddLogClick();
    void btnModiLogClick();
    void btnDeleLogClick();

    // The staff member shown (his u_sn); empty when none.
    const QString& staffSn() const { return m_sn; }

    QLineEdit* tkey = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnUser = nullptr;
    QPushButton* btnYj = nullptr;
    QPushButton* btnExit = nullptr;
    QLineEdit* tname = nullptr;
    QLineEdit* tduty = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QLineEdit* cgje = nullptr;
    QLineEdit* xsje = nullptr;
    QTabWidget* tabs = nullptr;
    DataGrid* cxGrid1 = nullptr;  // documents
    DataGrid* cxGrid2 = nullptr;  // lines
    DataGrid* cxGrid3 = nullptr;  // log
    QPlainTextEdit* tnote = nullptr;
    QPushButton* btnSaveNote = nullptr;
    QPushButton* btnAddLog = nullptr;
    QPushButton* btnModiLog = nullptr;
    QPushButton* btnDeleLog = nullptr;
    QuickPicker* staffPanel = nullptr;
    QMenu* menuYj = nullptr;
    SqlRowModel* Q_Ywygl1 = nullptr;
    SqlRowModel* Q_Ywygl2 = nullptr;
    SqlRowModel* Q_Ywyrz = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void openStaff();
    void loadDocuments();
    void loadTotals();
    void openLog();
    void formatColumns();
    void clearDetails();
    QString m_sn;
};

TF_Ywygl* F_Ywygl();
