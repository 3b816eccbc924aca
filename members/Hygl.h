#pragma once
#include "members/MemberList.h"
#include "platform/FormBase.h"

class ClassTree;
class MemberDialog;
class DataGrid;
class FormBuilder;
class PeriodButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class Report;
class SqlRowModel;

// 会员管理: the member list with its search and the actions on the listed members, the members'
// sales and top-ups in a period, and the referral tree.
class TF_Hygl : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget* parent = nullptr);

    void FormActivate() override;

    // Page 1.
    void btnQueryClick();  // a new search: the advanced conditions go
    void reload();         // the last search again, with its advanced conditions
    // The advanced filter's answer: the search runs with these conditions on top.
    void applyAdvanced(const Members::ExtraConditions& extra);
    void btnGjcxClick();
    // The card issue (the list reloads after a saved card or batch) and the edit of the current member.
    void btnAddClick();
    void btnModiClick();
    // "其他设置" and the list menu: card change, transfer (after the giving card's password), password,
    // points and consumption adjustments of the current member; the list reloads on the member after.
    void changeCard();
    void transfer();
    void changePassword();
    void adjustPoints();
    void adjustConsumption();
    void exportMobiles();
    void toggleStatus();
    void btnDeleClick();
    // The stored-value top-up of the current member and the batch top-up; the list reloads after.
    void btnHyxfClick();
    void btnPlxfClick();
    // The count-card top-up of the current member; the list reloads after a saved one.
    void btnJcxfClick();
    // The SMS composer (enabled while messages are switched on).
    void btnSmsClick();
    void clearPoints();
    void clearConsumption();
    void clearWalkInConsumption();
    void btnExportClick();
    void btnPrintClick();
    // The member report over the listed rows: report/hyxx.fr3, or an empty report without it.
    void fillListReport(Report& report) const;
    void viewPicture();
    // The status item's caption for the current member.
    QString statusCaption(const QString& accel) const;
    QMenu* buildListMenu();
    QMenu* otherMenu() const { return m_other; }
    const Members::MemberSearch& lastSearch() const { return m_search; }

    // Pages 2 and 3.
    void consumptionSearch();
    void topUpSearch();
    void btnPrint2Click();
    void btnPrint3Click();
    // Page 4.
    void loadTree();
    void treeSearch();
    void showTreeMember(const QString& hySn);

    QTabWidget* pageControl = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comHl = nullptr;
    QComboBox* comStatus = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnGjcx = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnHyxf = nullptr;
    QPushButton* btnJcxf = nullptr;
    QPushButton* btnPlxf = nullptr;
    QPushButton* btnSms = nullptr;
    QPushButton* btnOther = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    DataGrid* cxGrid1 = nullptr;
    SqlRowModel* m_list = nullptr;

    QDateEdit* tdate21 = nullptr;
    QDateEdit* tdate22 = nullptr;
    QLineEdit* tkey2 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    SqlRowModel* m_sales = nullptr;
    QDateEdit* tdate31 = nullptr;
    QDateEdit* tdate32 = nullptr;
    QLineEdit* tkey3 = nullptr;
    DataGrid* cxGrid3 = nullptr;
    SqlRowModel* m_topUps = nullptr;

    ClassTree* treeHy = nullptr;
    QLineEdit* tkey4 = nullptr;
    QCheckBox* chkAll = nullptr;
    QLabel* panelInfo = nullptr;
    DataGrid* cxGrid4 = nullptr;
    SqlRowModel* m_treeList = nullptr;

protected:
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMemberPage(FormBuilder& ui);
    void buildHistoryPage(FormBuilder& ui, int which);
    void buildTreePage(FormBuilder& ui);
    void readCaptions();
    void runSearch();
    Members::MemberSearch searchOnScreen() const;
    QString currentMember() const;
    bool currentUsable() const;
    bool allowed() const;
    void pageChanged(int index);
    void gridMenu(DataGrid* grid, const QString& layout, const QPoint& pos);
    void treeListAll();
    void runOnMember(MemberDialog* dialog);

    Members::MemberSearch m_search;
    QMenu* m_other = nullptr;
    QAction* m_statusItem = nullptr;
};

TF_Hygl* F_Hygl();
