#pragma once
#include <QString>

#include "kit/doc/DocumentWindow.h"

class AuditedQueryTab;
class QComboBox;
class QLabel;

// "商品报损/报溢": goods written off in a warehouse (商品报损, prefix BS, jxc_bsd / jxc_bssp) or found in
// it (商品报溢, prefix BY, jxc_byd / jxc_bysp), no party, valued at the warehouse's cost when a line is
// entered. One window for both kinds: the entry tab follows its kind combo, the pending tab lists both
// kinds and acts on each document by its number, the query tab shows the audited ones of one kind.
class TF_Bsby : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override {}
    const DocumentKind& kindOf(const QString& number) const override;
    // The picked goods become lines valued at the warehouse's cost of each goods now; goods without a
    // stock row there are dropped.
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;

    // The entry tab's kind: 0 loss, 1 overflow (a new document of that kind).
    void comDjlxChange(int index);
    bool entryIsLoss() const;
    // "高级查询": the filter dialog; its choice narrows the query tab's searches until it is entered again.
    bool btn_CxClick();
    // The query tab's kind changed: captions follow and the query runs.
    void comTypeChange();
    bool queryIsLoss() const;
    // The query tab's count-loss filter: "1" only the documents noted as count results, "0" the others.
    QString countFilter = QStringLiteral("0");

    QComboBox* comDjlx = nullptr;
    QLabel* lblTitle = nullptr;
    QComboBox* comType = nullptr;
    AuditedQueryTab* queryTab = nullptr;

protected:
    void reinitialise() override;
    void linesChanged() override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows&) override { return {}; }
    void fillUnsavedVariables() override;
    void activated() override;
    void documentDeleted(const QString& number, const DBO::Rows& header) override;

private:
    void setKind(int index);
    void showCostColumns();
    DocumentKind m_loss, m_overflow;
    bool m_switching = false;
};

TF_Bsby* F_Bsby();

// The two kinds the window is configured with (tests read their tables and texts).
DocumentKind LossOverflowDocumentKind(bool loss);
