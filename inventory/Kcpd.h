#pragma once
#include <QString>

#include "kit/doc/DocumentWindow.h"

class AuditedQueryTab;
class NumberEdit;
class QPushButton;

// "库存盘点": goods of one warehouse counted on the shelf beside the stock the system holds, prefix PD,
// header jxc_kcpd, lines jxc_kcpdsp, no party and no money. The document window pattern with the
// count's save refusals, its totals of counted and stock quantities, the audit that sets the stock to
// the counted quantities, and a query tab that cancels one count or every business after the last.
class TF_Kcpd : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget* parent = nullptr);

    // The pending count's header totals follow its lines.
    void updateCheckShdjYfje() override { updatePdsl(); }
    void updatePdsl();
    // The entry tab's buttons and the sums of every line stored under its number.
    void updateBottomJe() override;
    // The audit's refusal test: empty, or the message naming the later business.
    static QString getPdMsg(const QString& number, const QString& date, const QString& ckSn);
    // "取消盘点之后的全部单据".
    void btnCancelAllClick();
    // The picked rows go in except goods the operator already has on the count under the number.
    void copyPicked(const QString& number, const ScratchScope& scope, const PickColumns& columns) override;

    NumberEdit* tpdsl = nullptr;  // 盘点数量
    NumberEdit* tkcsl = nullptr;  // 库存数量
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancelAll = nullptr;
    AuditedQueryTab* queryTab = nullptr;

protected:
    QString saveCheck() override;
    void linesChanged() override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows&) override { return {}; }
    void fillUnsavedVariables() override;
    void activated() override;
};

TF_Kcpd* F_Kcpd();

// The count kind the window is configured with (tests read its tables).
DocumentKind StocktakeKind();
