#pragma once
// The picker and the line dialog of a fulfilment window: lines are not goods picked freely but the
// outstanding lines of audited source documents (purchase or sales lines), each taken once by its id2.
// The picker lists them for the document's warehouse (and party, when it has one), keeps the source
// line's id2 in the basket's ghs_sn and the source number in t_zp, and offers the whole-document
// take-over while the document and the basket are empty. The line dialog changes one line's quantity
// and delivery date.
#include <QPointer>
#include <QString>
#include <functional>

#include "kit/doc/GoodsPicker.h"
#include "platform/FormBase.h"

class FulfilmentWindow;
class GoodsPanel;
class NumberEdit;
class QDateEdit;
class QLabel;

struct FulfilmentPickerSetup {
    QString className, caption, unit;  // "TF_Cgrk_Add", "增加商品(商品入库)", "cgjh"
    QString soldCaption, doneCaption;  // "进货数量", "入库数量"
    QString wholeCaption;              // "整单入库"
    QString addHint;                   // the hint of "加入所选商品"
    // The list narrowed to the document's party (purchases: its supplier); a goods issue lists every
    // customer's lines of the warehouse.
    bool byParty = true;
    QString partyColumn = QStringLiteral("ghs_sn");  // of the source header
    // The line dialog for a basket row ("<unit>_add" new, "<unit>_modi" a row); true when it wrote.
    std::function<bool(FulfilmentWindow& w, const QString& mode, const QString& id2, qint64 basketRow)>
        editLine;
    // A direct add of a line's whole rest, after the repeat test (the goods issue's stock): false when
    // it showed its refusal and nothing is added; empty: every rest is added.
    std::function<bool(GoodsPicker& p, const QString& goods, double rest)> directAddAllowed;
};

// The picker configuration of a fulfilment window's kind.
GoodsPickerConfig FulfilmentPickerConfig(const FulfilmentPickerSetup& s);
// The fulfilment window a picker fills (nullptr when it fills another).
FulfilmentWindow* FulfilmentOf(const GoodsPicker& p);

// The small dialog of one line: the source line's goods and figures, quantity and delivery date.
struct FulfilmentLineSetup {
    QString objectName, caption;                      // "TF_Cgrk_Sele", "商品信息(商品入库)"
    QString unit;                                     // "cgjh": modes unit_add, unit_modi, unit, unit_modish
    QString quantityCaption;                          // "入库数量："
    QString soldCaption, doneCaption, numberCaption;  // "进货数量：", "已入库数：", "进货单号："
    QString tooMuch;                                  // "入库数量不能大于进货数量！"
    QString noQuantity = QStringLiteral("数量不能为0！");
    // A further test after the first two (the goods issue's stock): it shows its own messages and may
    // close the dialog; a non-empty answer stops the confirm without writing.
    std::function<QString(class FulfilmentLineDialog&, double quantity)> extraCheck;
};

class FulfilmentLineDialog : public FormBase {
    Q_OBJECT
public:
    FulfilmentLineDialog(FulfilmentLineSetup setup, QWidget* parent = nullptr);

    // Shows the dialog for the source line `id2` of the window's document in `mode`; true when it wrote.
    bool showFor(FulfilmentWindow& window, const QString& mode, const QString& id2, qint64 basketRow);
    // What the next activation shows (showFor sets it).
    void setSource(FulfilmentWindow* window, const QString& mode, const QString& id2, qint64 basketRow);

    void FormActivate() override;
    void btnOKClick();

    GoodsPanel* panel = nullptr;
    NumberEdit* tsl = nullptr;
    QLabel* lblJhsl = nullptr;
    QLabel* lblRksl = nullptr;
    QLabel* lblJsn = nullptr;
    QDateEdit* tjhrq = nullptr;

    double sold() const { return m_sold; }
    double done() const { return m_done; }
    double stock() const { return m_stock; }

protected:
    void onSaveKey() override { btnOKClick(); }

private:
    FulfilmentLineSetup m_setup;
    QPointer<FulfilmentWindow> m_window;
    QString m_mode, m_id2, m_sourceNo, m_goodsSn;
    qint64 m_basketRow = 0, m_lineId = 0;
    double m_sold = 0, m_done = 0, m_stock = 0;
};
