#pragma once
#include <QString>

#include "kit/doc/DocumentWindow.h"

class AuditedQueryTab;

// "库存调拨": goods moved from one warehouse (调出仓库) to another (调入仓库), prefix DB, header
// jxc_kcdbd, lines jxc_dbsp, no party. The document window pattern with the transfer's stock
// questions, its price basis and a query tab of audited transfers that cancels audits.
class TF_Kcdb : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget* parent = nullptr);

    void updateCheckShdjYfje() override {}
    // "高级查询": the filter dialog; its choice filters the query tab's next searches.
    bool btn_CxClick();

    AuditedQueryTab* queryTab = nullptr;

protected:
    QString saveCheck() override;
    bool saveQuestions() override;
    bool auditQuestions(const QString& number) override;
    QString printCheck() override;
    void linesChanged() override;
    DBO::Rows lookupBarcode(const QString& code) override;
    bool scanQuestions(const DBO::Rows& goods) override;
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows& goods) override;
    void fillUnsavedVariables() override;
    void activated() override;

private:
    QString sourceKey() const;
};

TF_Kcdb* F_Kcdb();

// The transfer kind the window is configured with (tests read its tables).
DocumentKind TransferKind();
