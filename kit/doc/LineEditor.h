#pragma once
// The line editor every goods document shares: one goods item's data and stock, the figures of its
// line (price, quantity, tax rate, tax-inclusive price, discount, total, remark) recalculated as they
// are typed, and two lists on tabs below (the goods' purchase history and the supplier's quotes, or
// whatever the kind lists there). A kind derives from it, fills the figures from its source, and
// writes them on "确定(F5)"; Esc and "退出(Esc)" close without writing.
//
// Only typing recalculates: a value the editor sets itself (a derived figure, a mode's fill, the
// confirm's rewrite) never triggers the rule of its own field, so a derived price cannot recompute
// the total the user just typed.
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "core/database/DBO.h"
#include "kit/doc/DocColumns.h"
#include "kit/doc/LineMath.h"
#include "platform/FormBase.h"

class DataGrid;
class DocumentWindow;
class GoodsPanel;
class NumberEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SqlRowModel;

class LineEditor;

struct LineEditorSetup {
    QString objectName;  // "F_Cgjh_Sele"
    QString caption;     // "商品信息(采购进货)"
    QString priceCaption = QStringLiteral("参考进价：");
    // Which right shows the prices, the total and the lists (a purchase kind's costs, a sales kind's
    // sale prices), and the settings kind of the tax and discount switches ("cj", "xs").
    PriceRight priceRight = PriceRight::Cost;
    QString kindTag = QStringLiteral("cj");
    bool lastPrice = true;          // "上次进价：" (currency symbol, latest purchase price, "元")
    bool total = true;              // the "总计：" field
    bool negativeQuantity = false;  // false: the minus key is discarded in the quantity
    // Price and quantity alone (a kind that moves stock at a price it does not negotiate, a transfer):
    // no tax, discount or remark rows and no lists below.
    bool priceAndQuantityOnly = false;
    // The discount row whatever the discount setting says (a counter line always has its member's
    // rate); with priceAndQuantityOnly: price, quantity and discount, still no tax row.
    bool discountAlways = false;
    bool discountHintOnFocus = false;  // the discount's hint shows only while the discount has the focus
    int remarkLimit = 64;
    QString historyTab = QStringLiteral("该商品进货记录");
    QString quoteTab = QStringLiteral("报价记录");
    std::vector<DocColumn> historyColumns, quoteColumns;
    // Further rows of the kind below the remark (a sales kind's cost field): the figures' grid and its
    // first free row. The kind's own members do not exist yet while it runs: it names its controls and
    // the kind finds them afterwards.
    std::function<void(QWidget* parent, QGridLayout* figures, int row)> moreRows;
    // The kind's own rule for a typed total, in place of the shared one (the discount or the price
    // following it).
    std::function<void(LineEditor&)> totalRule;
};

class LineEditor : public FormBase {
    Q_OBJECT
public:
    explicit LineEditor(LineEditorSetup setup, QWidget* parent = nullptr);

    // The figures as they stand in the fields now (also while one is being typed).
    LineMath::Line figures() const;
    // The figures of a stored line or basket row whose columns are `prefix` + dj, sl, tax, taxdj, dzl.
    static LineMath::Line figuresOf(const DBO::Rows& row, const QString& prefix);
    // Shows figures without recalculating anything (price, quantity, tax rate, tax-inclusive price,
    // discount and, with a total field, the total).
    void showFigures(const LineMath::Line& line);

    virtual void btnOKClick() = 0;

    // ---- controls ----
    GoodsPanel* goodsPanel = nullptr;
    QLabel* lblGsn = nullptr;     // 商品编号
    QLabel* lblGname = nullptr;   // 商品名称
    QLabel* lblGgname = nullptr;  // 规格型号
    QLabel* lblDw = nullptr;      // 单位
    QLabel* lblColor = nullptr;   // 颜色
    QLabel* lblGbz = nullptr;     // 备注 of the goods
    QLabel* lblSccs = nullptr;    // 生产厂商
    QLabel* lblKc = nullptr;      // 当前库存
    QLabel* lblScjj = nullptr;    // 上次进价 (value)
    NumberEdit* tdj = nullptr;    // price
    NumberEdit* tsl = nullptr;    // quantity
    NumberEdit* ttax = nullptr;   // tax rate, percent
    NumberEdit* ttaxdj = nullptr;
    NumberEdit* tdzl = nullptr;  // discount factor
    NumberEdit* tzje = nullptr;  // total (none without a total field)
    QLineEdit* tbz = nullptr;    // remark
    QTabWidget* pageControl = nullptr;
    DataGrid* cxGrid1 = nullptr;  // history
    DataGrid* cxGrid2 = nullptr;  // quotes
    SqlRowModel* Q_JhLs = nullptr;
    SqlRowModel* Q_Zjbj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    // Fills the goods display and "当前库存：" (the stock in warehouse `ckSn`); the goods row, empty
    // when the goods is unknown.
    DBO::Rows showGoods(const QString& goodsSn, const QString& ckSn);
    // The history list; the quotes list, whose tab shows only when it has rows (and then comes to
    // the front when `toFront`).
    void openHistory(const QString& sql, const DBO::Params& params);
    void openQuotes(const QString& sql, const DBO::Params& params, bool toFront);
    // Number formats and what the operator's rights and the settings show; run at every opening.
    void applyFormatsAndRights();
    // The "总计：" row where a kind shows it on a further condition (after applyFormatsAndRights).
    void setTotalShown(bool shown);
    // The price row where a kind shows it on a further condition (after applyFormatsAndRights).
    void setPriceShown(bool shown);

    // ---- recalculation rules ----
    // Tax-inclusive price from price and tax rate, then the total.
    void taxPriceFromPrice();
    // The total from tax-inclusive price, discount and quantity (kinds without a total: nothing).
    void totalFromFigures();
    // The typed tax-inclusive price gives the price, then the total.
    void priceFromTaxPrice();
    // A typed total: with discounts on the discount follows (when quantity and tax-inclusive price
    // are not 0), else the price; the total stands as typed.
    void figuresFromTotal();
    // A double click on a quote: its price, no tax.
    virtual void quoteChosen(int row);
    // A double click on a history row: nothing unless the kind says so.
    virtual void historyChosen(int) {}

    bool discountsShown() const;
    DocRules rules() const { return {m_setup.priceRight, m_setup.kindTag}; }
    // Closing (written or not) lets go of the lists.
    void done(int result) override;

    // While alive, typing recalculates nothing (the confirm rewriting the fields).
    class Pause {
    public:
        explicit Pause(LineEditor& e) : m_e(e), m_was(e.m_paused) { e.m_paused = true; }
        ~Pause() { m_e.m_paused = m_was; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        LineEditor& m_e;
        bool m_was;
    };

    LineEditorSetup m_setup;

private:
    void build();
    void typed(void (LineEditor::*rule)());

    QWidget* m_priceRow[2] = {};
    QWidget* m_taxRow[5] = {};
    QWidget* m_discountRow[3] = {};
    QWidget* m_totalRow[2] = {};
    QWidget* m_remarkRow[2] = {};
    bool m_paused = false;
};

// A kind's line editor on a document window: the window and the basket row it writes to, the mode and
// goods it was opened with, the line under the window's cursor, and a pending line rewritten together
// with the pending document's amounts.
class DocLineEditor : public LineEditor {
public:
    // The document window it works on, and the basket row a basket-edit mode rewrites; set before
    // showing.
    void setSource(DocumentWindow* window, qint64 basketRowId = 0);
    // Shows the editor on `window` in `mode` for `goodsSn` (argDocKind `docKind`); true when "确定" wrote.
    bool showFor(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                 qint64 basketRowId);

protected:
    using LineEditor::LineEditor;

    // Mode and goods from the arguments, no line chosen yet.
    void takeMode();
    // The id of the working line (or, `pending`, the pending document's line) under the cursor; 0 for none.
    qint64 lineUnderCursor(bool pending) const;
    // Runs `update` (the pending line's rewrite) with the pending document's amounts in one transaction,
    // then shows the line.
    void writePendingLine(const QString& update, const DBO::Params& params);

    QPointer<DocumentWindow> m_window;
    qint64 m_basketRow = 0;
    qint64 m_lineId = 0;  // the working or pending line being rewritten
    QString m_mode;
    QString m_goodsSn;
};
