#pragma once
#include <QString>
#include <map>
#include <vector>

#include "platform/FormBase.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QuickPicker;
class Report;
class SqlRowModel;

// "前台销售": the back office's counter for card members. The operator finds a member by card, phone
// or name (a password when picked from the list) and works for that member from here: history with
// its lines, gifts, the remark, stored-value top-ups, receipts reprinted from the history.
class TF_Qtxs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Qtxs(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnQueryClick();  // 查询(F2), Enter in the card field
    void btnClearClick();  // 清除信息(F3)
    void btnHyListClick();
    void pickMember();    // 确定 of the member list
    void btnHyxfClick();  // 会员续费(F7)
    void btnAddClick();   // 添加消费(F4)
    void btnJcClick();    // 计次卡消费(F5)
    void btnThClick();    // 前台退货(F6)
    void btnSaveNoteClick();
    // The gift page: redeem for the member shown, change or delete the selected redemption.
    void btnZpAddClick();
    void btnZpModiClick();
    void btnZpDeleClick();
    void reprintCurrent();  // a double click on a history row

    // The member shown (hy_sn); empty when none.
    QString deskMemberSn;
    // Whether the shown member's password was checked (picked from the list and accepted): a sale
    // spends stored value without asking again only then.
    bool deskPasswordChecked = false;

    QPushButton* btnCgjh = nullptr;
    QPushButton* btnHygl = nullptr;
    QPushButton* btnHyksz = nullptr;
    QPushButton* btnKccx = nullptr;
    QPushButton* btnXstj = nullptr;
    QPushButton* btnPrinSet = nullptr;
    QPushButton* btnClose = nullptr;
    QLineEdit* tbh = nullptr;
    QPushButton* btnHyList = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnClear = nullptr;
    QLabel* lblHint = nullptr;
    std::map<QString, QLabel*> shown;  // member data by column ("hy_bh", ... "xfcs")
    QLabel* customCaptions[6] = {};
    QTabWidget* cxPage = nullptr;
    DataGrid* gridXsd = nullptr;
    DataGrid* gridXssp = nullptr;
    DataGrid* gridZp = nullptr;
    SqlRowModel* Q_Qtxsd = nullptr;
    SqlRowModel* Q_Qtxssp = nullptr;
    SqlRowModel* Q_Dtzp2 = nullptr;
    QPushButton* btnAdd = nullptr;   // 添加消费(F4)
    QPushButton* btnJc = nullptr;    // 计次卡消费(F5)
    QPushButton* btnTh = nullptr;    // 前台退货(F6)
    QPushButton* btnHyxf = nullptr;  // 会员续费(F7)
    QPushButton* btnZpAdd = nullptr;
    QPushButton* btnZpModi = nullptr;
    QPushButton* btnZpDele = nullptr;
    QPushButton* btnZpSet = nullptr;  // 赠品设置(F7)
    QPlainTextEdit* memNote = nullptr;
    QPushButton* btnSaveNote = nullptr;
    QuickPicker* RzPanel_Hy = nullptr;

protected:
    void onSaveKey() override;
    void onQueryKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ButtonRight {
        QPushButton* button;
        const char* module;
        int position;
    };
    std::vector<ButtonRight> buttonRights() const;
    void applyRights();
    bool allowed(const QPushButton* button) const;
    void lookUp(const QString& card);
    // The shown member read again by the card shown (after an entry changed the member's data).
    void refreshMember();
    void showMember(const QString& hySn);
    void loadHistory();
    void loadLines();
    void loadGifts();
    // After a redemption changed: the gift list and the member's points read again.
    void giftsChanged();
    void placeMemberList();
    // Runs a button as its key does: nothing when it is hidden or disabled.
    static void press(QPushButton* button);
};

TF_Qtxs* F_Qtxs();

namespace FrontDesk {
// The receipt of a counter sale, needing no sale window: the shared receipt routine with the copies
// given (a reprint prints one).
bool printXp(Report& report, const QString& saleNo, int copies = 1);
}  // namespace FrontDesk
