#pragma once
// The invoice ledger (jxc_fpdjb) of suppliers and of members: what tells the purchase and sales
// invoice windows apart, the statements of their lists and the writes they make. Every write is one
// transaction with the recompute of the party's running balance it needs.
#include <QString>
#include <QStringList>
#include <functional>

struct ReportSearch;
class QuickPicker;
class InvoiceEdit;
class InvoiceRegister;
class InvoiceRecompute;

// One side of the invoice ledger as its window shows it.
struct InvoiceSide {
    QString className, title, statisticsTitle;  // "TF_Fpcg", "进货发票管理", "进货发票统计"
    QString pendingTitle;  // "待审核进货发票明细表", the register detail's print
    QString type;          // "ghs" / "kh"
    QString partyTable, partyKey, partyNameField;  // jxc_ghsxx ghs_sn ghs_name / jxc_hyxx hy_sn hy_name
    QString partyAlias;                            // "ghs_name" / "kh_name"
    bool disabledLeftOut = false;                  // suppliers with ghs_forbid <> 0 are not listed
    QString handPrefix;                            // "CP" / "XP"
    int manageRight = 0, auditRight = 0;           // wlzk 12 and 14 / 13 and 15
    QStringList registrable;                       // kinds that take "发票登记": "CJ" / "XS", "WX"
    QStringList viewable;                          // kinds "查看单据" previews
    QString partyLabel, partyMissing, allParties;  // "供货商名称：", "请选择供货商！", "所有供货商"
    QString logParty;                              // "，供货商："
    QString partyNoCaption, partyNameCaption;    // "供货商编号", "供货商名称"
    QString statisticsPartyField;                // "tkey" / "tKhName1"
    QString registerPicker, statisticsPicker;    // object names of the two picker panels
    bool registerSummaryCount = false;           // the register summary counts its rows
    QString detailTemplate, summaryTemplate;     // "fpcgmxb.fr3", "fpcghzb.fr3"
    QString auditItem, excludeItem;              // "单据审核(&W)", "排除单据(&Z)"
    QString editCaption, addTitle, modifyTitle;  // the hand-invoice dialog
    QString registerCaption, documentDateLabel;  // the document-invoice dialog
    QString registerRefused;                     // "只能登记采购单的发票信息！"
    QString* slot = nullptr;                     // argGhsSn / argKhSn
    std::function<void(QuickPicker&)> pickerSource;
    std::function<InvoiceEdit*()> edit;
    std::function<InvoiceRegister*()> documentInvoice;
    std::function<InvoiceRecompute*()> recompute;
};

namespace Invoices {

const InvoiceSide& Purchase();
const InvoiceSide& Sales();

// The statements of the four lists; the search holds the page's period and key text; with `party`
// (the party field shows text) only the rows of search.partySn, the picked party, empty when none.
QString RegisterDetail(const InvoiceSide& s, ReportSearch& search, bool party);
QString RegisterSummary(const InvoiceSide& s, ReportSearch& search, bool party);
QString StatisticsDetail(const InvoiceSide& s, ReportSearch& search, bool party);
QString StatisticsSummary(const InvoiceSide& s, ReportSearch& search, bool party);

// The party's balance still to be invoiced: its newest audited row's; empty when it has none.
QString CurrentBalance(const InvoiceSide& s, const QString& party);
QString PartyName(const InvoiceSide& s, const QString& party);

// A hand invoice as its dialog hands it over; `date` is "yyyy-MM-dd".
struct HandInvoice {
    QString party, partyName, date, staffSn, invoiceNo, note;
    double amount = 0;
};
// Saves a hand invoice, audited under csShdj (an empty setting counts as on); its number.
QString AddHandInvoice(const InvoiceSide& s, const HandInvoice& in);
// Change and delete a pending hand invoice by id; false when it is no longer one (audited meanwhile).
bool ModifyHandInvoice(const InvoiceSide& s, qint64 id, const HandInvoice& in);
bool DeleteHandInvoice(const InvoiceSide& s, qint64 id);
// Takes the first pending row of that number into the ledger; false when there is none.
bool AuditInvoice(const InvoiceSide& s, const QString& number);
// Takes an audited row out of the ledger; false when it was no longer audited.
bool ExcludeInvoice(const InvoiceSide& s, qint64 id);

// The invoice registered against a document's ledger row (replacing an earlier one).
struct DocumentInvoice {
    qint64 id = 0;
    QString partyName, staffSn, invoiceNo, note, date;
    double amount = 0;
};
void RegisterDocumentInvoice(const InvoiceSide& s, const DocumentInvoice& in);

}  // namespace Invoices
