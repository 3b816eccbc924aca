#pragma once
// The two partner-ledger windows, "应收款管理" (members) and "应付款管理" (suppliers), on the list frame:
// a detail page with each party's computed opening row before its rows of the period and a summary
// page with one line per party, the goods lines of the current document under the detail, the
// preview of that document, the recompute dialog, export, print and paying (collecting) one document.
#include <functional>

#include "kit/ListWindow.h"
#include "platform/FormBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

// What tells the twins apart.
struct PartnerSide {
    QString className, title;
    QString side;                                  // "kh" / "ghs"
    QString partyTable, partyKey, partyNameField;  // jxc_hyxx hy_sn hy_name / jxc_ghsxx ghs_sn ghs_name
    QString partyAlias;                            // "kh_name" / "ghs_name"
    QString partyNoCaption, partyNameCaption;      // "客户编号", "客户名称"
    QString opening, owed, paid, closing, way;  // "期初应收", "本期应收", "本期已收", "期末应收", "收款方式"
    QString allBox, zeroBox;                   // "所有客户", "期末应收为零的客户不显示"
    QStringList kinds;                         // numbers with goods lines and a preview: "XS", "XT", "XH"
    QString partyLabel, partyField, keyField;  // "客户名称：", "tKhName1", "tkey"
    QString* slot = nullptr;                   // argKhSn / argGhsSn
    bool suppliers = false;                    // red closings, the restricted list, paying documents
    QString templateName, layoutName;          // "yskmxb.fr3", "yskgl"
    QString detailTitle, summaryTitle;         // "应收款明细表", "应收款汇总表"
    QString note;                              // a line under the grid; empty: none
    QString allParties;                        // the recompute dialog's "所有客户"
    QString partyCaption;                      // the recompute dialog's "客户名称："
    std::function<class PartnerRecompute*()> recompute;  // the recompute dialog, created on first use
};

class PartnerLedger : public ListWindow {
    Q_OBJECT
public:
    const PartnerSide& sideInfo() const { return m_side; }

    QCheckBox* chkAll = nullptr;   // every party with rows before the period (summary only)
    QCheckBox* chkZero = nullptr;  // parties whose closing balance is 0 left out

    void FormActivate() override;
    // "查看单据" (and a double click on a detail row): the preview of the current row's document.
    void btn_ChaKanClick();
    // "重新计算": the recompute dialog, then the current view read again after a recompute.
    void btn_JsClick();
    // "采购付款" / "单据付款(&Z)" (payables) and "单据收款(&Z)" (receivables).
    void btn_FukuanClick();
    // The panel height of the goods lines for the window's height.
    static int LinesHeight(int windowHeight);

protected:
    PartnerLedger(const PartnerSide& side, QWidget* parent);
    void activated() override;

private:
    QString detailStatement(ReportSearch& s) const;
    QString summaryStatement(ReportSearch& s) const;
    QString linesStatement(const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) const;
    // The parties the window lists, as a table expression with `p.sn`, `p.name`; its values first.
    QString parties(DBO::Params& params) const;
    bool kindOfTable(const QString& number) const;
    bool paysDocuments() const;
    void viewChanged(int index);
    PartnerSide m_side;
};

// What a recompute dialog states of its own.
struct RecomputeSetup {
    QString partyCaption, allParties;  // "客户名称：", "所有客户"
    QString partyTable, partyKey;      // the parties of "all"
    QString question;                  // the confirmation before the run
    // The explanation, placed above the party (noteAbove) or under the first date.
    std::function<void(class FormBuilder&)> note;
    bool noteAbove = false;
    // Re-chains one party from the first day ("yyyy-MM-dd"), inside the run's transaction for it.
    std::function<void(const QString& party, const QString& from)> recompute;
};

// A dialog that re-chains the running balances of the party a window picked, or of every party of the
// table, from the window's first date on, one transaction a party; answers "1" in argMode after a run.
class RecomputeDialog : public FormBase {
    Q_OBJECT
public:
    // What the window hands over before showing it: the party field's text, the picked party (the
    // slot; empty: nobody) and the period's first date.
    void prepare(const QString& partyText, const QString& party, const QDate& from);
    void FormActivate() override;
    void btnOKClick();

    QLabel* lblParty = nullptr;
    QDateEdit* dateFrom = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

protected:
    RecomputeDialog(RecomputeSetup setup, const QString& objectName, const QString& title, QWidget* parent);
    void onSaveKey() override;

private:
    RecomputeSetup m_setup;
    QString m_partyText, m_party;
    QDate m_from;
};

// "重新计算应收款" / "重新计算应付款" over the partner ledger of one side.
class PartnerRecompute : public RecomputeDialog {
    Q_OBJECT
protected:
    PartnerRecompute(const PartnerSide& side, const QString& objectName, const QString& title,
                     QWidget* parent);
};

namespace PartnerSides {
const PartnerSide& Receivables();
const PartnerSide& Payables();
}  // namespace PartnerSides
