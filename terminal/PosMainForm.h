#pragma once
#include <QByteArray>
#include <QMainWindow>
#include <QTimer>
#include <functional>

#include "platform/FirstShow.h"
#include "terminal/PosPricing.h"

class DataGrid;
class NumberEdit;
class QCheckBox;
class QuickPicker;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class SqlRowModel;

// The till: one full-screen window from which every terminal dialog opens modally. A sale under way
// is rows of jxc_lsxssp under currentSaleNo and the cashier's name, shown through Q_Posxs.
class TF_PosMainForm : public QMainWindow, public OpensAfterLogin {
    Q_OBJECT
public:
    explicit TF_PosMainForm(QWidget* parent = nullptr);
    ~TF_PosMainForm() override;

    // First showing: skin, the terminal's login, its log line, then the start-up work once.
    void FormShow();
    void openAfterLogin() override { FormShow(); }
    // The start-up work; runs once, right after the login.
    void FormActivate();

    // ---- sale state ----
    QString currentSaleNo;
    QString currentMemberSn;
    QString shiftStart;  // "yyyy-MM-dd HH:mm:ss"
    // Device and scale settings of jxc_poscs.
    struct PosSettings {
        int drawerConnection = 0;  // 0 none, 1 receipt printer, 2 LPT1
        int drawerKickChoice = 0;  // read, not used: the command sent is always drawerKickCommand
        int displayPort = 0;       // 0 none, 1..8 COM1..COM8
        int scaleBarcodeType = 0;
        QString weighedPrefix, countedPrefix;
        int scaleAmountDecimals = 2, scalePriceDecimals = 2, scaleWeightDecimals = 2;
        bool openDrawerAtCheckout = false;
        QByteArray drawerKickCommand;
    } poscs;
    // Key codes of the functions (PosComm::FunctionCaptions order) and the fixed second checkout key.
    struct FunctionKeys {
        std::vector<int> codes;
        int fixedCheckout = 116;
        int of(const QString& caption) const;
    } terminalFunctionKeys;

    void setPoscs();
    void setInitValue(const QString& saleNo = QString());
    // toLastLine: the grid lands on the last line instead of the one it was on.
    void openGridViewData(const QString& saleNo, bool toLastLine = false);
    // Totals, state pane, warehouse lock and the customer display after a change of the lines.
    void updateBottomHjje(bool toLastLine = false);
    void updateJf();
    void posFk();
    // Holds the open sale (挂单) / recalls a held one (解挂, 挂账查询).
    void posGD();
    void posJG();
    void suoJi();
    void btnHuanbanClick();
    // Keys: the stored code of a function (0 without a row), and all of them into terminalFunctionKeys.
    int getKeyValue(const QString& caption) const;
    void loadKey();
    // The dispatch of a key pressed anywhere in the window; true when it ran a function (the key is
    // then consumed and never reaches the field).
    bool FormKeyDown(int code);
    // Devices.
    void ComKxInit();
    void setMoneyValue(const QString& amount);
    void openQx();
    // The supervisor's authorisation under `caption`, then `command` when he passed; the slots are
    // cleared before and after.
    void runAuthorised(const QString& caption, const std::function<void()>& command);

    // Menu commands.
    void menuFontClick();
    void menuKeyClick();
    void menuPrinSetClick();
    void menuPwdModiClick();
    void menuHyAddClick();
    void menuKxClick();
    void menuDyxpClick();
    void menuSyymxClick();
    void menuRkClick();
    void menuCkClick();
    void menuThClick();
    void menuExitClick();
    // The menu of a button, dropped 25 pixels below the button's top.
    void dropMenu(QPushButton* button);
    QMenu* menuOf(const QString& button) const;

    // The checkout and the shift hand-over dialogs as the entries show them (tests put their own).
    std::function<void()> checkoutDialog;
    std::function<void()> handOverDialog;

    // ---- controls ----
    QPushButton* btnXtsz = nullptr;  // 系统设置(&X)
    QPushButton* btnXtgn = nullptr;  // 系统功能(&Y)
    QPushButton* btnBbsj = nullptr;  // 报表设计(&Z), hidden
    QLabel* pos_Name = nullptr;
    QComboBox* comUser = nullptr;
    QComboBox* comCk = nullptr;
    NumberEdit* tjf = nullptr;
    QLabel* labelJf = nullptr;
    QLabel* compName = nullptr;
    DataGrid* cxGrid2 = nullptr;
    SqlRowModel* Q_Posxs = nullptr;
    SqlRowModel* Q_Hyxx2 = nullptr;
    QFrame* RzPanel_Middle = nullptr;
    QLineEdit* tbh = nullptr;
    QLabel* hjsl = nullptr;
    QLabel* hjje = nullptr;
    QPushButton* imgHideHelp = nullptr;
    QPushButton* imgShowHelp = nullptr;
    QFrame* RzPanel_Bottom1 = nullptr;
    QLineEdit* hy_bh = nullptr;
    QLabel* hyName = nullptr;
    QLabel* hyLevel = nullptr;
    QLabel* hyDiscount = nullptr;
    QLabel* hyPoints = nullptr;
    QLabel* hyBalance = nullptr;
    QLabel* hyMode = nullptr;
    QLabel* hyTotal = nullptr;
    QLabel* hyTele = nullptr;
    QLabel* hyMobile = nullptr;
    QLabel* hyId = nullptr;
    QFrame* RzPanel_Bottom2 = nullptr;
    std::vector<QLabel*> keyNames;  // per function with a key-help label (all but 修改折扣)
    QLabel* statusRj = nullptr;
    QLabel* pos_Status = nullptr;
    QLabel* statusClock = nullptr;
    QLabel* statusLock = nullptr;

    // ---- selling: goods, lines, the line editor, the member ----
    // The scale layout of the settings.
    PosPricing::ScaleLayout scaleLayout() const;
    // The facts the pricing reads about the customer of the open sale.
    PosPricing::Customer customer() const;
    void setFilterGoods(const QString& text);
    void setJzjssp(const QString& warehouse, const QString& barcode);
    double getSubStr(const QString& digits, int decimals) const {
        return PosPricing::getSubStr(digits, decimals);
    }
    void selectGoods();
    void posYxsp(const QString& mode);
    void btnSaveClick();
    // Closes the line editor and returns to the barcode field.
    void closeYxsp();
    void setZp();
    void delCurrRec();
    void delAllRec();
    void getHyGrid();
    void setHyxx();
    void btnOK4Click();
    void menuHyxfClick();
    void menuDhzpClick();

    QFrame* RzPanel_Goods = nullptr;  // the goods pick panel
    DataGrid* cxGrid1 = nullptr;      // the goods pick grid
    SqlRowModel* Q_PosGoods = nullptr;
    QFrame* RzPanel_Yxsp = nullptr;  // the line editor
    QLabel* yxName = nullptr;
    NumberEdit* yxYj = nullptr;  // 商品原价
    NumberEdit* yxDj = nullptr;  // 商品单价
    NumberEdit* yxZk = nullptr;  // 折扣率
    NumberEdit* yxYsl = nullptr;
    NumberEdit* yxXsl = nullptr;
    QCheckBox* cbYjgb = nullptr;  // 永久改变该商品的价格(F7)
    QCheckBox* cbZdzk = nullptr;  // 整单折扣(F8)
    QPushButton* btnYxSave = nullptr;
    QPushButton* btnYxExit = nullptr;
    QuickPicker* hyPicker = nullptr;

    // Shows or hides the key-help panel (F1, the help images).
    void showHelpPanel(bool shown);
    // The key names on the key-help panel.
    void showKeyNames();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanels(QWidget* central);
    void buildSellingPanels(QWidget* central);
    // The line editor's own keys while it shows; true when the key was its.
    bool yxspKey(int qtKey);
    // The selling fields' own events (Enter in the barcode, member and pick fields, clicks that close
    // the line editor); true when consumed.
    bool sellingEvent(QObject* watched, QEvent* event);
    // Writes a new line or grows the repeated one, under the number check, in one transaction.
    // selectGoods for a row of the search, whether the pick grid's current one or the only one.
    void addGoodsOfRow(int row);
    void storeLine(const QString& gSn, const PosPricing::Price& price, double cost, double retail,
                   const PosPricing::ScaleLine* scale);
    // The id of the current line of the grid; 0 when none.
    qint64 currentLineId() const;
    void reopenOn(qint64 lineId);
    // The member picked or found last: its number and whether its card has a password.
    QString m_listedCard, m_listedSn, m_listedName;
    QString m_memberLevel;    // hl_sn of the member applied
    qint64 m_editedLine = 0;  // id of the line in the line editor
    // The cashier typed the price last (the discount follows it), not the discount.
    bool m_priceTypedLast = false;
    bool m_listedHasPassword = false;
    void deleteOpenLines();
    QString warehouseKey() const;
    bool hasLines() const;
    // The close sequence; true when the program ends.
    bool FormClose();
    void deriveShiftStart();

    bool m_activated = false;
    // The start's housekeeping met a failure of the database and said so: said once per start.
    bool m_housekeepingTold = false;
    bool m_ending = false;
    QTimer m_clock;
};

extern TF_PosMainForm* F_PosMainForm;
