/*
 * Fills the database with one connected set of finance data, then opens the finance windows and
 * dialogs on it through TakePictures, checking in some grids that no figure is cut off. The data
 * comes first, with ledgers recomputed where rows were inserted directly. Small builders then
 * return openers, functions that bring a window into a given state only when called. The table at
 * the end joins picture names to openers. The openers share the global Comm::arg slots, so one
 * that needs a slot sets it right before opening its dialog.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommRegisters.h"
#include "core/state/CommArgs.h"
#include "finance/Cwbb.h"
#include "finance/Dept.h"
#include "finance/Dept_Sele.h"
#include "finance/ExpenseBook.h"
#include "finance/Fpcg.h"
#include "finance/Fpcg_Js.h"
#include "finance/Fpcg_Sele.h"
#include "finance/Fpcg_Sele2.h"
#include "finance/Fpxs.h"
#include "finance/Fpxs_Js.h"
#include "finance/Fpxs_Sele.h"
#include "finance/Fpxs_Sele2.h"
#include "finance/Fyjsr.h"
#include "finance/Fyjsr_Add.h"
#include "finance/Fyjsr_Add1.h"
#include "finance/Fylx.h"
#include "finance/Fylx_Sele.h"
#include "finance/Gdzc.h"
#include "finance/Gdzc_Zj.h"
#include "finance/WlzwGhs.h"
#include "finance/WlzwGhs_GhsGh.h"
#include "finance/Wxcx.h"
#include "finance/Xjyh.h"
#include "finance/Xjyh_Ck.h"
#include "finance/Xjyh_Jk.h"
#include "finance/Xjyh_Zz.h"
#include "finance/Yfkdj.h"
#include "finance/Yfkdj_Sele.h"
#include "finance/Yfkfk.h"
#include "finance/Yfkfk_Sele.h"
#include "finance/Yfkgl.h"
#include "finance/Yfkgl_Fk.h"
#include "finance/Yfkgl_Js.h"
#include "finance/Yhzh.h"
#include "finance/Yhzh_Add.h"
#include "finance/Yhzh_Modi.h"
#include "finance/Yhzh_Qcjz.h"
#include "finance/Yskdj.h"
#include "finance/Yskdj_Sele.h"
#include "finance/Yskgl.h"
#include "finance/Yskgl_Js.h"
#include "finance/Ysksk.h"
#include "finance/Ysksk_Sele.h"
#include "kit/doc/QuickPicker.h"
#include "tests/finance/WxcxFixture.h"
#include "tests/support/Person.h"
#include "tests/support/WindowPictures.h"

namespace {

// The finance windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class FinancePicturesTest : public WxcxFixture {};

// A companion dialog as "增加" opens it for the party of the slot.
// A check that the grid of that name shows rows and none of their formatted figures in `fields` is cut
// at the window's own size.
std::function<void(QWidget&)> whole(const char* grid, const QStringList& fields) {
    // grid is copied as a bare pointer and read later, when the check runs, so it has to be a
    // string literal or something else that lives as long; fields is copied whole.
    return [grid, fields](QWidget& w) {
        const auto* g = w.findChild<DataGrid*>(QString::fromLatin1(grid));
        ASSERT_NE(g, nullptr) << grid;
        // An empty grid has no cut cells and would pass the test below, so rows are required
        // first.
        EXPECT_GT(g->rowCount(), 0) << grid;
        const QStringList cut = Person::cutCells(g, fields);
        EXPECT_TRUE(cut.isEmpty()) << w.objectName().toStdString() << " " << grid << ": "
                                   << cut.join(" | ").toStdString();
    };
}

// Builds an opener for a dialog whose party is passed in a global slot. The slot is held by
// reference and written only when the opener runs, so rows that share one, such as Comm::argKhSn,
// don't overwrite each other while the table is built. An empty party, as in the cash rows, clears
// what an earlier opener left there.
std::function<QWidget*()> adding(QWidget* (*dialog)(), QString& slot, const char* party) {
    return [dialog, &slot, party] {
        slot = QString::fromLatin1(party);
        // Set on each opening, because voucherDialog below puts fy_add in the same global.
        Comm::argMode = QStringLiteral("add");
        return dialog();
    };
}

// Names and numbers are shared between the blocks: customer 200001, supplier 300001 and document
// CJ30011010001 come back in later inserts and in the openers, so a change to one has to be made
// in all of them.
TEST_F(FinancePicturesTest, EveryWindowOpens) {
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_dqrq) VALUES "
        "('200001', '8801', '张三', '100002', '100001', '')");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) VALUES "
        "('300001', '华联商贸有限公司', 'HL', 0, '-1')");
    Comm::RegistrationInput in;
    in.date = QStringLiteral("2030-01-15");
    in.staffSn = QStringLiteral("100001");
    in.account = QStringLiteral("现金");
    in.note = QStringLiteral("上月货款");
    for (const Comm::RegisterKind* k :
         {&Comm::ReceivableKind(), &Comm::PayableKind(), &Comm::CollectionKind(), &Comm::PaymentKind()}) {
        in.party = k->memberParty() ? QStringLiteral("200001") : QStringLiteral("300001");
        in.amount = 1280.5;
        // Only kinds with money set get a write-off, 0.5, and it stays in place for the second
        // registration too.
        in.writeOff = k->money ? 0.5 : 0;
        // AddRegistration returns the number that the audit needs. Each kind ends up with an
        // audited entry of 1280.5 and an unaudited one of 66.
        const QString first = Comm::AddRegistration(*k, in);
        Comm::AuditRegistration(first);
        in.amount = 66;
        Comm::AddRegistration(*k, in);
    }
    // Purchase documents with lines, sales and a ledger that carries them, for the partner windows.
    exec("UPDATE jxc_user SET u_cg = 1, u_xs = 1");
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, ghs_sn, g_kc, g_jy) VALUES "
        "('G1', '青禾茶', 'QHC', '盒', '250克', '300001', 48, 0)");
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_status, u_sn, "
        "j_note, j_kmmc, a_name, j_checker, j_chkrq) VALUES ('CJ30011010001', '300001', '100001', "
        "'2030-01-10', 1000, 300, 50, 200, 1, '100001', '首批', '现金', 'admin', 'admin', '2030-01-10')");
    exec(
        "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, th_status, u_sn, "
        "th_note, th_kmmc, a_name, th_checker, th_chkrq) VALUES ('CT30011210001', '300001', '100001', "
        "'2030-01-12', 200, 50, 0, 1, '100001', '', '现金', 'admin', 'admin', '2030-01-12')");
    // The first two lines carry the numbers of the purchase and the return inserted above. The
    // return is negative, -10 at 20 giving -200. On the sale, 2 at 35 make 70, and gl_lr is that
    // less two at the purchase price of 20, which is 30.
    exec(
        "INSERT INTO jxc_goodslist (gl_djh, gl_flag, g_sn, g_name, dw_name, gg_name, gl_dj, gl_sl, gl_je, "
        "gl_zje, "
        "gl_lr, gl_kdrq, ck_sn, ck_name, ghs_sn, ghs_name, u_name) VALUES "
        "('CJ30011010001', 'cj', 'G1', '青禾茶', '盒', '250克', 20, 50, 1000, 1000, 0, '2030-01-10', "
        "'100001', "
        "'默认仓库', '300001', '华联商贸有限公司', '默认员工'), "
        "('CT30011210001', 'ct', 'G1', '青禾茶', '盒', '250克', 20, -10, -200, -200, 0, '2030-01-12', "
        "'100001', "
        "'默认仓库', '300001', '华联商贸有限公司', '默认员工'), "
        "('XS30011510001', 'xs', 'G1', '青禾茶', '盒', '250克', 35, 2, 70, 70, 30, '2030-01-15', '100001', "
        "'默认仓库', '200001', '张三', '默认员工')");
    // The return is booked with reversed signs here, -200 and -50, although jxc_thd holds 200 and
    // 50. k_qcje and k_ljje go in as 0 for each row, and the ledgers are recomputed right after.
    exec(
        "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
        "k_type, "
        "k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) VALUES "
        "('CJ30011010001', '2030-01-10', '现金', 1000, 300, 0, 0, 0, 1, 'ghs', 'CJ', '采购进货单', '', "
        "'100001', "
        "'admin', '300001'), "
        "('CT30011210001', '2030-01-12', '现金', -200, -50, 0, 0, 0, 1, 'ghs', 'CT', '采购退货单', '', "
        "'100001', 'admin', '300001'), "
        "('XS30011510001', '2030-01-15', '现金', 70, 20, 0, 0, 0, 1, 'kh', 'XS', '商品销售单', '', '100001', "
        "'admin', '200001')");
    // The start date lies before the seeded rows, so the whole ledger of each party is covered.
    Comm::RecomputeLedger("300001", "ghs", "2000-01-01");
    Comm::RecomputeLedger("200001", "kh", "2000-01-01");
    Comm::csBarunique = "1";
    Comm::canSeeCost = true;
    Comm::canSeeSalePrice = true;
    // The summary view of a partner window.
    const auto summary = [](PartnerLedger* w) {
        // w is fetched while the table is being built, unlike in the openers below that call their
        // F_ function when run; activation and the click still wait until the opener is called.
        return [w] {
            w->FormActivate();
            w->findChild<QRadioButton*>(QStringLiteral("rHzb"))->click();
            return static_cast<QWidget*>(w);
        };
    };
    // A page of the supplier accounts.
    const auto accountsPage = [](int page) {
        return [page] {
            TF_WlzwGhs* w = F_WlzwGhs();
            w->FormActivate();
            w->pageTabs()->setCurrentIndex(page);
            return static_cast<QWidget*>(w);
        };
    };
    // The cash ledger: an opening, audited documents and a pending one.
    Comm::SetCashOpening(1, 5000);
    // Saves and audits in one step, since AuditCashDocument takes what SaveCashDocument returns.
    for (const auto& [kind, amount] :
         std::vector<std::pair<QString, double>>{{"XJ", 1280.5}, {"XC", 320}, {"XZ", 800}})
        Comm::AuditCashDocument(Comm::SaveCashDocument(
            {kind, "2030-01-12", "现金", "工行帐号", "默认员工", "门店备用金", amount}));
    Comm::SaveCashDocument({"XC", "2030-01-18", "现金", "", "默认员工", "房租", 2400});
    // A tab of the financial reports.
    const auto reportsPage = [](int page) {
        // F_Cwbb() is called anew for each step, which relies on it handing back the same window;
        // otherwise the window returned would not be the one whose page was set.
        return [page] {
            F_Cwbb()->FormActivate();
            F_Cwbb()->pageTabs()->setCurrentIndex(page);
            return static_cast<QWidget*>(F_Cwbb());
        };
    };
    // A page of the cash ledger, the statistics page in its summary when asked.
    const auto cashPage = [](int page, bool summary = false) {
        return [page, summary] {
            F_Xjyh()->FormActivate();
            F_Xjyh()->showPage(page);
            // The search comes after the page and the summary view are chosen, so that it runs for
            // the view being pictured.
            if (summary) {
                F_Xjyh()->showSummary(true);
                F_Xjyh()->searchPage(page);
            }
            return static_cast<QWidget*>(F_Xjyh());
        };
    };
    // An account current in the accounts window, for the dialogs that work on it.
    const auto onAccount = [](QWidget* (*dialog)()) {
        // Row 1, the second row, is made current before dialog() runs, because the callbacks in
        // the table read currentId and currentAccount at that moment.
        return [dialog] {
            F_Yhzh()->FormActivate();
            F_Yhzh()->grid()->setCurrentRow(1);
            return dialog();
        };
    };
    // Expenses and income, pending and audited, and the movements of two fixed assets.
    for (const auto& [income, type, amount, account, note] :
         std::vector<std::tuple<bool, QString, double, QString, QString>>{
             {false, "运费", 320, "现金", "一月送货运费"},
             {false, "应付工资", 8600, "工行帐号", "一月工资"},
             {true, "收入", 1500, "现金", "门面转租收入"},
             {false, "包装费", 45.5, "不记入账户", "纸箱"}}) {
        const QString n = Finance::SaveExpenseVoucher(
            {income, "2030-01-12", type, "100001", "100001", account, note, amount});
        // Leaves only the 45.5 voucher pending. Comparing doubles for equality holds here because
        // the amount is the same literal, passed on unchanged; another voucher of that amount
        // would stay pending as well.
        if (amount != 45.5) Finance::AuditExpenseVoucher(n);
    }
    // ZC2030001 comes twice, with 3200 and then -1600, so one asset has two movements and 1600
    // left. The sign of the amount also picks the note below.
    for (const auto& [number, name, amount] :
         std::vector<std::tuple<QString, QString, double>>{{"ZC2030001", "收银一体机", 3200},
                                                           {"ZC2030002", "冷藏展示柜", 6800},
                                                           {"ZC2030001", "收银一体机", -1600}}) {
        Finance::AssetMovement m;
        m.number = number;
        m.name = name;
        m.date = QStringLiteral("2030-01-08");
        m.type = QStringLiteral("设备");
        m.unit = QStringLiteral("台");
        m.amount = amount;
        m.dept = QStringLiteral("门店");
        m.months = QStringLiteral("36");
        m.supplier = QStringLiteral("华联商贸");
        m.sizeModel = QStringLiteral("15寸双屏");
        m.staff = QStringLiteral("默认员工");
        m.note = amount < 0 ? QStringLiteral("折价出售一台") : QStringLiteral("开业购置");
        Finance::AddAssetMovement(m);
    }
    const auto expenses = [](bool summary) {
        return [summary] {
            TF_Fyjsr* w = F_Fyjsr();
            w->FormActivate();
            if (summary) w->rHzb->click();
            return static_cast<QWidget*>(w);
        };
    };
    const auto voucherDialog = [](QWidget* (*dialog)()) {
        return [dialog] {
            Comm::argMode = QStringLiteral("fy_add");
            return dialog();
        };
    };
    // The invoice ledgers: an opening, documents with and without invoices, a hand invoice pending.
    exec(
        "INSERT INTO jxc_fpdjb (gl_djh, fp_rq, fp_no, fp_yfje, fp_sfje, fp_kpje, fp_qcje, fp_ljje, fp_flag, "
        "fp_type, fp_djlx, fp_djtxt, fp_note, fp_ghskh, fp_check, fp_checker, fp_chkrq, fp_kprq, u_sn, "
        "a_name) "
        "VALUES ('CJ29121510001', '2029-12-15', '', 800, 0, 0, 0, 0, 1, 'ghs', 'CJ', '采购进货单', '', "
        "'300001', 1, 'admin', '2029-12-15', '', '100001', 'admin'), ('CJ30011010001', '2030-01-10', "
        "'NO.0012', 1000, 300, 600, 0, 0, 1, 'ghs', 'CJ', '采购进货单', '首批', '300001', 1, 'admin', "
        "'2030-01-10', '2030-01-11', '100001', 'admin'), ('CP30011810001', '2030-01-18', 'NO.0013', 0, 0, "
        "200, 0, 0, 1, 'ghs', 'CP', '增加发票', '', '300001', 0, '', '', '', '100001', 'admin'), "
        "('XS30011510001', '2030-01-15', '', 70, 20, 0, 0, 0, 1, 'kh', 'XS', '商品销售单', '', '200001', 1, "
        "'admin', '2030-01-15', '', '100001', 'admin')");
    // The inserted rows hold 0 for fp_qcje and fp_ljje. The earliest is dated 2029-12-15, so the
    // start date takes in all four.
    Comm::RecomputeInvoiceLedger("300001", "ghs", "2000-01-01");
    Comm::RecomputeInvoiceLedger("200001", "kh", "2000-01-01");
    // A page of an invoice window, in its detail or summary.
    const auto invoicePage = [](InvoiceWindow* (*window)(), int page, bool summary) {
        // The two pages have separate summary buttons: page 0 clicks rHzb2, page 1 clicks rHzb.
        // The page is chosen first, so the click lands on the visible one.
        return [window, page, summary] {
            InvoiceWindow* w = window();
            w->FormActivate();
            w->pageTabs()->setCurrentIndex(page);
            if (summary) (page == 0 ? w->rHzb2 : w->rHzb)->click();
            return static_cast<QWidget*>(w);
        };
    };
    // Wrapped in a lambda to bring both windows to one function type. Pointers to functions don't
    // convert when only their return classes are related, so the cast is done inside; a lambda
    // without captures converts to a plain function pointer.
    InvoiceWindow* (*fpcg)() = [] { return static_cast<InvoiceWindow*>(F_Fpcg()); };
    InvoiceWindow* (*fpxs)() = [] { return static_cast<InvoiceWindow*>(F_Fpxs()); };
    // The document-invoice dialog on the first document row of the window's statistics.
    const auto registering = [](InvoiceWindow* (*window)(), InvoiceRegister* (*dialog)()) {
        // Makes the last row of the statistics page current and only then passes the window to the
        // dialog as its source. Row numbers start at 0, so with three rows the last is 2; the grid
        // must hold at least one row, since none would give -1.
        return [window, dialog] {
            InvoiceWindow* w = window();
            w->FormActivate();
            w->pageTabs()->setCurrentIndex(1);
            w->pageGrid(1)->setCurrentRow(w->pageGrid(1)->totalRowCount() - 1);
            dialog()->setSource(w);
            return static_cast<QWidget*>(dialog());
        };
    };
    const auto recomputing = [](InvoiceRecompute* (*dialog)(), const char* party) {
        return [dialog, party] {
            // fromUtf8, and not fromLatin1 as in adding, because this text can be a Chinese name;
            // the digits of a party number are the same in both. The purchase dialog is prepared
            // with an empty party, the sales one with a name.
            dialog()->prepare(QString::fromUtf8(party), {}, QDate(2030, 1, 1));
            return static_cast<QWidget*>(dialog());
        };
    };
    const QStringList kLedgerFigures{"k_rq", "gl_djh", "k_qcje", "k_yfje", "k_sfje", "k_ljje"};
    const QStringList kSummaryFigures{"qcje", "yfje", "sfje", "wfje"};
    const QStringList kCashFigures{"xj_rq", "gl_djh", "xj_je"};
    // Each row gives a name, an opener and, if needed, a flag and a check on the opened window.
    // Rows whose opener already calls FormActivate on the window it returns pass false for the
    // flag; a new row of that sort should do the same. A row with a check has to spell out the
    // flag, because it stands before the check.
    TakePictures({
        {"TF_Fyjsr", [] { return F_Fyjsr(); }},
        {"TF_Fyjsr_summary", expenses(true), false},
        {"TF_Fyjsr_register",
         [] {
             F_Fyjsr()->FormActivate();
             F_Fyjsr()->showPage(TF_Fyjsr::Register);
             return static_cast<QWidget*>(F_Fyjsr());
         },
         false},
        {"TF_Fyjsr_Add", voucherDialog([] { return static_cast<QWidget*>(F_Fyjsr_Add()); })},
        {"TF_Fyjsr_Add1", voucherDialog([] { return static_cast<QWidget*>(F_Fyjsr_Add1()); })},
        {"TF_Fylx",
         [] {
             // The mode goes into argCaller here and into argResult for the next dialog, where the
             // others use argMode.
             Comm::argCaller = QStringLiteral("add");
             return static_cast<QWidget*>(F_Fylx());
         }},
        {"TF_Fylx_Sele",
         [] {
             Comm::argResult = QStringLiteral("add");
             return static_cast<QWidget*>(F_Fylx_Sele());
         }},
        {"TF_Dept", [] { return F_Dept(); }},
        {"TF_Dept_Sele",
         [] {
             Comm::argMode = QStringLiteral("add");
             return static_cast<QWidget*>(F_Dept_Sele());
         }},
        {"TF_Gdzc",
         [] {
             F_Gdzc()->FormActivate();
             // The seeded assets are dated 2030-01-08; the range starts on the 1st to take them
             // in, and the search follows so that it uses the new date.
             F_Gdzc()->pageFrom(0)->setDate(QDate(2030, 1, 1));
             F_Gdzc()->searchPage(0);
             return static_cast<QWidget*>(F_Gdzc());
         },
         false},
        {"TF_Gdzc_Zj",
         [] {
             Comm::argMode = QStringLiteral("add");
             return static_cast<QWidget*>(F_Gdzc_Zj());
         }},
        {"TF_Xjyh", [] { return F_Xjyh(); }},
        {"TF_Xjyh_register", cashPage(TF_Xjyh::Register), false, whole("cxGrid1", kCashFigures)},
        {"TF_Xjyh_statistics", cashPage(TF_Xjyh::Statistics), false,
         whole("cxGrid2", kCashFigures + QStringList{"xj_ljje"})},
        {"TF_Xjyh_summary", cashPage(TF_Xjyh::Statistics, true), false, whole("cxGrid3", {"sfje", "ljje"})},
        {"TF_Xjyh_Jk", adding([] { return static_cast<QWidget*>(F_Xjyh_Jk()); }, Comm::argKhSn, "")},
        {"TF_Xjyh_Ck", adding([] { return static_cast<QWidget*>(F_Xjyh_Ck()); }, Comm::argKhSn, "")},
        {"TF_Xjyh_Zz", adding([] { return static_cast<QWidget*>(F_Xjyh_Zz()); }, Comm::argKhSn, "")},
        {"TF_Yhzh", [] { return F_Yhzh(); }},
        {"TF_Yhzh_Add", [] { return static_cast<QWidget*>(F_Yhzh_Add()); }},
        {"TF_Yhzh_Modi", onAccount([] {
             F_Yhzh_Modi()->setAccount(F_Yhzh()->currentId(), F_Yhzh()->currentAccount());
             return static_cast<QWidget*>(F_Yhzh_Modi());
         })},
        {"TF_Yhzh_Qcjz", onAccount([] {
             F_Yhzh_Qcjz()->setAccount(F_Yhzh()->currentId(), F_Yhzh()->currentAccount());
             return static_cast<QWidget*>(F_Yhzh_Qcjz());
         })},
        {"TF_Yskgl", [] { return F_Yskgl(); }, true, whole("cxGrid1", kLedgerFigures)},
        {"TF_Yfkgl", [] { return F_Yfkgl(); }, true, whole("cxGrid1", kLedgerFigures)},
        {"TF_Yskgl_summary", summary(F_Yskgl()), false, whole("cxGrid2", kSummaryFigures)},
        {"TF_Yfkgl_summary", summary(F_Yfkgl()), false, whole("cxGrid2", kSummaryFigures)},
        {"TF_Yskgl_Js",
         [] {
             // No party here, while TF_Yfkgl_Js below is prepared for a named supplier, so both
             // ways of calling prepare are pictured.
             F_Yskgl_Js()->prepare({}, {}, QDate(2030, 1, 1));
             return F_Yskgl_Js();
         }},
        {"TF_Yfkgl_Js",
         [] {
             F_Yfkgl_Js()->prepare(QStringLiteral("华联商贸有限公司"), QStringLiteral("300001"),
                                   QDate(2030, 1, 1));
             return F_Yfkgl_Js();
         }},
        {"TF_Yfkgl_Fk",
         [] {
             // argGoodsSn carries a document number here, that of the purchase seeded above, and
             // not the number of an article.
             Comm::argGoodsSn = QStringLiteral("CJ30011010001");
             return F_Yfkgl_Fk();
         }},
        {"TF_WlzwGhs", [] { return F_WlzwGhs(); }},
        {"TF_WlzwGhs_supply", accountsPage(1), false},
        {"TF_WlzwGhs_sales", accountsPage(2), false},
        {"TF_WlzwGhs_GhsGh",
         [] {
             F_WlzwGhs_GhsGh()->prepare(QStringLiteral("2030-01-01 至 2030-01-20"),
                                        QStringLiteral("华联商贸有限公司"));
             return F_WlzwGhs_GhsGh();
         }},
        {"TF_Wxcx", [] { return F_Wxcx(); }},
        {"TF_Yskdj", [] { return F_Yskdj(); }},
        {"TF_Yfkdj", [] { return F_Yfkdj(); }},
        {"TF_Ysksk", [] { return F_Ysksk(); }},
        {"TF_Yfkfk", [] { return F_Yfkfk(); }},
        {"TF_Yskdj_Sele",
         adding([] { return static_cast<QWidget*>(F_Yskdj_Sele()); }, Comm::argKhSn, "200001")},
        {"TF_Yfkdj_Sele",
         adding([] { return static_cast<QWidget*>(F_Yfkdj_Sele()); }, Comm::argGhsSn, "300001")},
        {"TF_Ysksk_Sele",
         adding([] { return static_cast<QWidget*>(F_Ysksk_Sele()); }, Comm::argKhSn, "200001")},
        {"TF_Yfkfk_Sele",
         adding([] { return static_cast<QWidget*>(F_Yfkfk_Sele()); }, Comm::argGhsSn, "300001")},
        {"TF_Fpcg", [] { return F_Fpcg(); }},
        // The supplier picker of the register page, as a key typed into the party field shows it.
        {"TF_Fpcg_picker",
         [fpcg] {
             InvoiceWindow* w = fpcg();
             w->FormActivate();
             w->pageTabs()->setCurrentIndex(0);
             // The picker is called directly with an empty text, so no key has to be simulated.
             // Its index 0 has to match the page chosen above.
             w->pageSupplierPicker(0)->search(QString());
             return static_cast<QWidget*>(w);
         },
         false,
         [](QWidget& w) {
             // static_cast does no check at run time. It holds because this row's own opener
             // returns an invoice window, so the check can't be moved to a row that opens
             // something other than a ListWindow.
             const DataGrid* grid = static_cast<ListWindow&>(w).pageSupplierPicker(0)->grid;
             EXPECT_GT(grid->rowCount(), 0);
             const QStringList cut = Person::cutCells(grid, {"ghs_sn", "ghs_name"});
             EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
         }},
        {"TF_Fpcg_registerSummary", invoicePage(fpcg, 0, true), false},
        {"TF_Fpcg_statistics", invoicePage(fpcg, 1, false), false},
        {"TF_Fpcg_statisticsSummary", invoicePage(fpcg, 1, true), false},
        {"TF_Fpxs", [] { return F_Fpxs(); }},
        {"TF_Fpxs_statistics", invoicePage(fpxs, 1, false), false},
        {"TF_Fpcg_Sele",
         adding([] { return static_cast<QWidget*>(F_Fpcg_Sele()); }, Comm::argGhsSn, "300001")},
        {"TF_Fpxs_Sele",
         adding([] { return static_cast<QWidget*>(F_Fpxs_Sele()); }, Comm::argKhSn, "200001")},
        {"TF_Fpcg_Sele2", registering(fpcg, [] { return static_cast<InvoiceRegister*>(F_Fpcg_Sele2()); })},
        {"TF_Fpxs_Sele2", registering(fpxs, [] { return static_cast<InvoiceRegister*>(F_Fpxs_Sele2()); })},
        {"TF_Fpcg_Js", recomputing([] { return static_cast<InvoiceRecompute*>(F_Fpcg_Js()); }, "")},
        {"TF_Fpxs_Js", recomputing([] { return static_cast<InvoiceRecompute*>(F_Fpxs_Js()); }, "张三")},
        {"TF_Cwbb",
         [] {
             // Runs when this opener is called, not while the table is built. Without a WHERE it
             // gives every supplier the same 850, and nothing here resets it for the rows that
             // follow.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = 850"));
             return F_Cwbb();
         }},
        {"TF_Cwbb_statement", reportsPage(TF_Cwbb::Statement), false},
        {"TF_Cwbb_balance", reportsPage(TF_Cwbb::Balance), false},
        {"TF_Cwbb_charts", reportsPage(TF_Cwbb::Charts), false},
    });
}

}  // namespace
