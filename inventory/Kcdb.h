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

// How a new transfer line is priced (setting cs_dbdj): the unit price db_dj is the goods' average cost
// in the source warehouse at the transfer date, or its preset purchase price under "2"; db_sj is its
// preset sale price; the amount is quantity × db_dj, or × db_sj under "1". The barcode entry, the
// picker's batch add and the line editor all price through here.
namespace TransferPrice {
struct Prices {
    double dj = 0;  // db_dj
    double sj = 0;  // db_sj
};
Prices Of(const QString& goodsSn, const QString& sourceCk, const QString& date);
// The amount of a quantity at these prices, rounded to the totals' decimals when they are kept apart.
double Amount(double quantity, double dj, double sj);
// Whether the line amounts follow the sale price (the unit price column then stays hidden).
bool BySalePrice();
}  // namespace TransferPrice
