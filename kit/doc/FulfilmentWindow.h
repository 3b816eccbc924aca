#pragma once
// The window in which goods physically come in against audited purchases (goods receipt) or go out
// against audited sales (goods issue), configured by its source: a document window whose lines stand
// for the source's lines (id2), a quantity total instead of the money panel, the audit and its cancel
// through the core's fulfilment routines, a query tab of audited documents with "全部取消", and a tab
// of the source documents still outstanding with their whole take-over and the giving up of what will
// never come (or leave).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/posting/CommFulfilment.h"
#include "core/posting/CommPrint.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/doc/DocumentWindow.h"

class NumberEdit;
class QLabel;

struct FulfilmentSetup {
    const Comm::FulfilmentKind* core = nullptr;
    DocumentKind doc;  // tables, texts, columns and dialogs of the document window
    // Rights positions of doc.rightsModule: entry (lines, barcode, picker, delete), audit, cancel and
    // give-up.
    int rightEntry = 8, rightAudit = 9, rightCancel = 12;
    QString totalCaption;        // "入库数量："
    QString queryCaption;        // "入库查询"
    QString sourceCaption;       // "待入库单据查询"
    QString wholeCaption;        // "整单入库"
    QString giveUpCaption;       // "取消入库"
    QString giveUpQuestion;      // asked before giving up
    QString printVariablesKind;  // "cgrk": the saved document's print variables
    // The query tab's three views ("单据表" cancels) and the source tab's one view; the kit adds the
    // cancel, "全部取消", the whole take-over and the give-up.
    std::vector<AuditedQueryView> queryViews;
    AuditedQueryView sourceView;
    QString queryKeyLabel;   // "供货商/单据号："
    QString queryKey2Label;  // the goods filter of the goods views: "商品名称/编号/简码："
    QString sourceKeyLabel;  // "单据号/供货商："
    // The source document's header as the entry tab takes it over: ck_name, u_name, note, party_sn,
    // party_name (parameter: its number).
    QString sourceHeaderStatement;
    // The goods issue's stock tests of the whole take-over and of a scan (false: stop, after the
    // hook showed its refusal or its question was declined; a stopped whole take-over closes the
    // window or the picker it came from); empty: none.
    std::function<bool(class FulfilmentWindow&, const QString& sourceNo)> wholeAllowed;
    std::function<bool(class FulfilmentWindow&, const DBO::Rows& line)> scanAllowed;
    // The print variables of the unsaved document beyond the kit's (warehouse, date, note, handler).
    std::function<void(class FulfilmentWindow&, Comm::PrintVariables&)> unsavedVariables;
    // The source tab's money columns (of the list and of its lines, the lines' footer summing one),
    // shown as amounts to whom `sourceAmountsShown` lets see them: a purchase's are costs, a sale's
    // sale prices. Empty: none.
    QStringList sourceAmounts, sourceLineAmounts;
    QString sourceLineAmountFooter;
    std::function<bool()> sourceAmountsShown;
};

class FulfilmentWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit FulfilmentWindow(FulfilmentSetup setup, QWidget* parent = nullptr);

    const FulfilmentSetup& setup() const { return m_setup; }
    const Comm::FulfilmentKind& core() const { return *m_setup.core; }

    // The source document's outstanding lines as the working lines of the entry tab (replacing what
    // stands under the number), each at what is still outstanding; its party, warehouse, handler and
    // note taken over; the entry tab shown. The picker's whole take-over does the same.
    void takeWholeSource(const QString& sourceNo);
    // "整单入库" of the source tab: the kind's stock test, then the take-over of the listed document.
    void btn_Zdrk4Click();
    // "取消入库": the give-up of the listed source document after its question.
    void btn_QxckClick();
    // "全部取消" of the query tab: every listed audited document that may be cancelled.
    void btn_UnChkAllClick();

    // The basket's rows as lines: quantity, source number and line (ghs_sn holds the line's id2).
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;

    void updateBottomJe() override;
    void updateCheckShdjYfje() override;

    AuditedQueryTab* queryTab = nullptr;
    AuditedQueryTab* sourceTab = nullptr;
    NumberEdit* trksl = nullptr;

protected:
    DBO::Rows lookupBarcode(const QString& code) override;
    bool scanQuestions(const DBO::Rows& line) override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows& line) override;
    void fillUnsavedVariables() override;
    void activated() override;

private:
    Comm::CancelResult cancelOne(const QString& number);
    QString sourceUnderCursor() const;

    FulfilmentSetup m_setup;
};
