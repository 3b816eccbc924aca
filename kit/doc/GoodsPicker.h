#pragma once
// The goods picker of the document windows, written once and configured per document kind: goods
// searched and listed on two tabs (all goods; the goods of the class chosen in the tree), picked one
// at a time through the kind's line editor or several at once straight into the operator's basket
// (jxc_tempspxf), and the basket copied into the document's lines on "确定(F5)".
//
// The opener points the picker at the window it fills (its PickTarget: a document window, the front
// desk, ...) and sets argDocKind, which the kind's line editor reads. The picker works only on the
// operator's scratch rows inside its scope, so rows kept for another window outside it survive.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/database/DBO.h"
#include "kit/doc/DocColumns.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/PickTarget.h"
#include "platform/DataGrid.h"
#include "platform/FormBase.h"

class GoodsClassTree;
class GoodsPicker;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class SqlRowModel;

// One goods list the picker shows: its statement (ending in its own "order by") and the aliases a
// header sort orders by.
struct PickerList {
    QString sql;
    DBO::Params params;
    QString alias;                    // "a": a column f sorts by "a.f"; empty: by f itself
    QHash<QString, QString> orderOf;  // columns sorting by an expression of their own ("kc_sl")
    // No index serves the order (the list is narrowed by another table first): every row is sorted
    // before the first page, which then brings the true count along.
    bool sortsEveryRow = false;
    // Its best plan holds whatever values are bound (a look-up by supplier and warehouse): the server
    // plans it once per connection instead of at every opening. A typed filter keeps its own plans.
    bool plansKept = false;
    // A header sort read by a statement of its own (same bound values); empty: by orderExpr.
    std::function<QString(const QString& field, Qt::SortOrder order)> sortedSql;
    QString orderExpr(const QString& field) const;
};

struct GoodsPickerConfig {
    QString className;      // "TF_Cgjh_Add"
    QString caption;        // "增加商品(采购进货)"
    QString unit;           // "cgjh": the line editor's modes "<unit>_add" and "<unit>_modi"
    int pageSize = 400;     // goods rows read at a time
    int basketWidth = 509;  // the basket panel's width while the dialog is at most 1300 wide
    QStringList searchFields;
    // Enter in the search box filters whatever the setting and leaves the focus there (no pick).
    bool enterKeepsSearch = false;
    // The search narrows the list's own statement (the list reads the picker's searchForms), where
    // the goods' search index serves it, instead of filtering the rows the statement gives.
    bool searchInList = false;
    // Check boxes above the lists that narrow them (object name, caption); the list reads them.
    std::vector<std::pair<QString, QString>> checks;
    // Both goods grids' columns (a Count footer shows the whole list's count), the text under the
    // first column of each tab ("合计："), and the basket's columns.
    std::vector<DocColumn> goodsColumns;
    QString listFooter, classFooter;
    std::vector<DocColumn> basketColumns;
    QString basketCount = QStringLiteral("记录数：");  // the basket's count footer before its number
    // Basket fields edited in place (ts_dj, ts_sl, ts_taxdj, ts_dzl); empty: a read-only basket. The
    // opening starts from these; the kind's `activated` may change them for the showing.
    QStringList basketEditable;
    // The scratch rows the picker owns (the opening's default; `activated` may narrow it), and which
    // of them the basket shows.
    ScratchScope scope;
    QString basketWhere = QStringLiteral("t.ts_dzl > 0");
    // Further columns and joins (over the scratch row t) of the basket's statement: a kind that keeps
    // a warehouse in the row shows its name (", c.ck_name", "LEFT JOIN jxc_ckxx c ON c.ck_sn = t.ghs_sn").
    QString basketMoreColumns, basketJoins;
    // The price right and settings kind of the shown prices, tax and discount columns.
    DocRules rules;
    bool basketNewestFirst = true;
    bool defaultQuantity = true;  // "默认添加数量："; without it direct adds take 1
    bool repeatQuestion = true;   // single picks ask before adding goods already picked
    // The stock question of direct adds (askStock): the refusal without negative stock, the question
    // with it.
    QString stockRefused = QStringLiteral("库存数量小于销售数量，不能销售！");
    QString stockQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
    // What the line editor gets as argGoodsSn: the list row's and the basket row's column (a kind
    // whose lines stand for other documents' lines hands over that line's id instead).
    QString pickField = QStringLiteral("g_sn");
    QString basketPickField = QStringLiteral("g_sn");
    // Asked when the dialog closes with picked rows (yes copies, no drops them, cancel stays).
    QString closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    QStringList guidance;  // the steps shown above the lists
    QString addHint;       // hint of "加入所选商品"

    // The list of the active tab; classCode is set on the class tab (the chosen class's gc_sn).
    std::function<PickerList(GoodsPicker&, const std::optional<QString>& classCode)> list;
    // The kind's steps of the opening (check boxes, formats, visibility), before the list loads.
    std::function<void(GoodsPicker&)> activated;
    // The kind's own column visibility at the opening, after the show rules of the columns (prices a
    // setting chooses between).
    std::function<void(GoodsPicker&)> columnsShown;
    // The kind's own test before a single pick opens the editor (false stops); empty: the repeat
    // question.
    std::function<bool(GoodsPicker&, int row)> singlePickCheck;
    // After every read of the basket (a kind whose controls follow its rows).
    std::function<void(GoodsPicker&)> basketChanged;
    // An in-place basket edit, after the line arithmetic and before the write: a non-empty text refuses
    // (shown; nothing written); `more` takes further columns that follow the row (cost from quantity).
    std::function<QString(GoodsPicker&, const DBO::Rows& row, const QString& field,
                          const LineMath::Line& line, DBO::FieldValues& more)>
        basketEdited;
    // Direct add of the goods in a list row into the basket; the picker asks its run's questions
    // through askRepeat / the answers it keeps.
    std::function<void(GoodsPicker&, int row)> addGoods;
    // The kind's line editor: mode "<kind>_add" for a new pick (basketRowId 0) or "<kind>_modi" for
    // a basket row. True when it wrote.
    std::function<bool(QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId)>
        editLine;
    // "添加新商品"; empty: no button.
    std::function<void(GoodsPicker&)> newGoods;
    // The copy: line column <- expression over the basket row t ("?" is the document number).
    std::function<PickColumns()> copyColumns;
    bool dropRowsWithoutGoods = false;  // basket rows without goods number go before the copy
    // A kind whose picker chooses the warehouse itself (not the document's): the caption of a combo
    // above the lists with the warehouses the operator may use, starting at the default one. Its key
    // is pickCkSn; choosing another reloads the lists. Empty: no combo.
    QString warehouseCaption;
    // An action on the whole source document of the focused row (a goods receipt's "整单入库"): shown
    // for the document being entered while the basket is empty and `wholeShown` agrees; it runs, then
    // the picker closes. Empty caption: no button.
    QString wholeCaption;
    std::function<bool(GoodsPicker&)> wholeShown;
    std::function<void(GoodsPicker&, int row)> wholeDocument;
};

class GoodsPicker : public FormBase {
    Q_OBJECT
public:
    explicit GoodsPicker(GoodsPickerConfig config, QWidget* parent = nullptr);
    ~GoodsPicker() override;

    const GoodsPickerConfig& config() const { return m_config; }
    // The window the picker fills; set before every showing.
    void setWindow(PickTarget* target) { m_target = target; }
    PickTarget* target() const { return m_target; }

    // ---- state of one showing ----
    QString kind;             // argDocKind at the opening ("cgjh", "cgjhsh"; the unit when empty)
    QString pickCkSn;         // the document's warehouse
    QString pickGhsSn;        // the document's party
    QString pickDate;         // the document's date
    QString repeatAnswer;     // within one adding run: empty not asked, "1" no, "2" yes
    QString stockAnswer;      // the same for a stock question
    QString enterFromSearch;  // "r" while the Enter that left the search box has not reached a grid
    QStringList searchForms;  // with searchInList: the search text in each form it may be stored in
    ScratchScope scope;       // the scratch rows of this showing
    QStringList basketEditable;
    bool discountShown = true;  // the basket's discount columns (the kind may decide at the opening)
    bool pendingKind() const { return m_pending; }
    // The number the lines go under: the target's number as it stands now.
    QString documentNumber() const;

    // ---- operations ----
    void FormActivate() override;
    // The active tab's list with its current boxes (and search, with searchInList); `keepSort` keeps
    // the header sort it showed.
    void loadGoods(bool keepSort = false);
    void hcjSx();            // the search filter
    void btnSeleClick();     // adds the selection
    void AutoSelect();       // quick add of the focused row
    void modifyBasketRow();  // the line editor on the focused basket row
    void deleteBasketRow();
    void deleteAllBasket();
    void btnOKClick();  // copies the basket into the document
    // Closing: with picked goods asks whether to copy them (yes), drop them (no) or stay (cancel).
    void reject() override;
    void done(int result) override;
    void openBasket();
    // The basket known to be empty: its statement set, nothing read.
    void showEmptyBasket();
    void newGoodsClick();
    void btnZdrkClick();
    // The basket edit of one field of the focused row, through the line arithmetic.
    void setChange(qint64 id, const QString& field, const QString& typed);

    // ---- for the kind's direct add ----
    // The repeat question of a run: true when the goods goes in (not a repeat, or answered yes).
    bool askRepeat(const QString& goodsSn);
    // Whether the goods is in the basket or already on the document.
    bool isRepeat(const QString& goodsSn) const;
    // The stock question of a run for goods whose stock is below 1: without negative stock the refusal
    // once a run, else the question once; the answer holds for the run. True when the goods goes in.
    bool askStock(double stock);
    double defaultQty() const;
    DataGrid* activeGrid() const;
    SqlRowModel* activeModel() const;
    QCheckBox* check(const QString& name) const;

    // ---- controls ----
    QLabel* lblSearch = nullptr;
    QLineEdit* tkey = nullptr;
    QComboBox* comCk = nullptr;  // with warehouseCaption only
    QTabWidget* cxPage = nullptr;
    DataGrid* cxGrid1 = nullptr;
    DataGrid* cxGrid2 = nullptr;
    GoodsClassTree* tree = nullptr;
    DataGrid* cxGrid3 = nullptr;  // the basket
    NumberEdit* tsl = nullptr;    // "默认添加数量："
    QPushButton* btnSele = nullptr;
    QPushButton* btnModi = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnNewGoods = nullptr;
    QPushButton* btnZdrk = nullptr;  // the whole-document action
    QWidget* basketPanel = nullptr;
    SqlRowModel* goodsModel1() const { return m_goods1; }
    SqlRowModel* goodsModel2() const { return m_goods2; }
    SqlRowModel* basketModel() const { return m_basket; }
    QMenu* goodsMenu();   // the goods grids' pop-up as it would show now
    QMenu* basketMenu();  // the basket's

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireGoodsGrid(DataGrid* grid, SqlRowModel* model);
    void goodsDoubleClicked();
    bool basketHasRows() const;
    qint64 currentBasketId() const;
    void copyBasket();
    void placeBasket();
    void searchEnter();
    void reopenAll();
    QString editorMode(const QString& suffix) const;
    void applyBasketEditable();
    void setBasketQuery();
    void showWholeAction();

    GoodsPickerConfig m_config;
    PickTarget* m_target = nullptr;
    bool m_pending = false;
    SqlRowModel* m_goods1 = nullptr;
    SqlRowModel* m_goods2 = nullptr;
    SqlRowModel* m_basket = nullptr;
    PickerList m_list1, m_list2;  // the lists the tabs show, for their header sorts
    QHash<QString, QCheckBox*> m_checks;
    QMenu* m_goodsMenu = nullptr;
    QMenu* m_basketMenu = nullptr;
    bool m_closing = false;
    bool m_fillingWarehouses = false;
    bool m_treeRead = false;  // the class tree read in this showing
};
