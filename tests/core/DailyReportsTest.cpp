/*
 * Checks the commission rows and the daily report workbooks from document entry to result. The
 * helpers insert sales and returns as rows and audit them through the real posting functions;
 * Comm::BuildCommissionRows() then turns the posted figures of a period into rows of jxc_jxchz for
 * one operator, and DailyReports::WriteDailyReportFiles() writes workbooks that are read back cell
 * by cell. Staff, goods and their commission rules come from SetUp() and have to exist before a
 * document is posted. The expected figures rest on those rules and on the fixed cost of 4, so
 * changing either means working the numbers out again.
 */
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>
#include <vector>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/money/CommCommission.h"
#include "core/money/CommPosting.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/posting/DailyReports.h"
#include "core/posting/ReportSets.h"
#include "platform/SheetReader.h"
#include "tests/core/PostingFixture.h"

namespace {

const QString kDay = QStringLiteral("2024-03-07");  // the period: one whole day

// One document line: unit price, quantity, line total and discount factor. The helpers store zje
// as given and don't compute it, so a case has to keep it equal to dj * sl * dzl, as in 10 * 2 *
// 0.8 = 16.
struct Line {
    const char* goods;
    double dj, sl, zje;
    double dzl = 1;
};

// Staff: 100002 on the sales-amount rule at 5 %, 100003 on the profit rule at 10 % with a minimum of 2,
// 100004 on the profit rule at 10 % without a minimum. Goods: G0 under the staff rule, G1 per piece
// (2 a piece), G2 by amount (5 %), G3 by profit (10 %); all bought at 4.
class DailyReportsTest : public PostingFixture {
protected:
    void SetUp() override {
        setUpPosting(QDate(2024, 3, 8));
        Comm::csKp = QStringLiteral("0");
        Comm::csSpck = QStringLiteral("0");
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key, gc_pid, gc_cid) "
                           "VALUES ('01', '食品', 1, 0, 1), ('02', '日用', 2, 0, 2)"));
        goods("G0", "01", 0, 0);
        goods("G1", "01", 1, 2);
        goods("G2", "02", 2, 5);
        goods("G3", "02", 3, 10);
        staff("100002", "张三", 0, 5, 0);
        staff("100003", "李四", 1, 10, 2);
        staff("100004", "王五", 1, 10, 0);
    }

    // tclb 0 leaves the goods to the staff member's rule, 1 pays tc per piece, 2 pays tc percent
    // of the amount and 3 pays tc percent of the profit. The cost of 4 written here must match the
    // one in the document lines.
    static void goods(const char* sn, const char* gcSn, int tclb, double tc) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj, "
                           "g_kc, g_xspl, g_sj, gc_sn, g_tclb, g_tc, g_bz) "
                           "VALUES (?, ?, 'JM', '个', '大', '红', 4, 100, 0, 15, ?, ?, ?, '备')"),
            {QLatin1String(sn), QStringLiteral("商品") + QLatin1String(sn), QLatin1String(gcSn), tclb, tc});
        openStock(QLatin1String(sn));
    }
    // tcfs 0 pays tc percent of the sales amount and 1 pays tc percent of the profit; zdlr is the
    // minimum profit per unit that has to be exceeded before the profit rule pays.
    static void staff(const char* sn, const char* name, int tcfs, double tc, double zdlr) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs) "
                                        "VALUES (?, ?, ?, ?, ?, 1)"),
                         {QLatin1String(sn), QString::fromUtf8(name), tcfs, tc, zdlr});
    }
    // What the windows do at audit: mark the header and post, as one transaction.
    static void audit(const char* header, const char* prefix, const QString& no, const QString& date,
                      void (*post)(const QString&)) {
        // commit() comes last, so a posting function that throws doesn't get as far as committing
        // the audit mark.
        Comm::Transaction tx;
        // The prefix completes the column names: "ls" gives ls_status, ls_checker and ls_chkrq.
        // The audit date is the document date cut to its first ten characters, so "2024-03-07
        // 09:00:00" is stored as "2024-03-07".
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2_status = 1, %2_checker = 'li', %2_chkrq = ? WHERE gl_djh = ?")
                .arg(QLatin1String(header), QLatin1String(prefix)),
            {date.left(10), no});
        post(no);
        tx.commit();
    }
    // An audited sale (jsfs 1: the receivable stays as entered) of the walk-in customer.
    static void sale(const QString& no, const QString& date, const char* staffSn, double yfje, double sfje,
                     const std::vector<Line>& lines) {
        // The header goes in with status 0, as a document still open; audit() below sets it to 1.
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, "
                "a_name, gl_djh2, ls_status, ls_jsfs, ls_kmmc, ls_yhje, ls_hkje, ls_yf, ls_bzf, ls_th) "
                "VALUES (?, '100001', '100001', ?, ?, ?, ?, '销备注', 'li', 'YD1', 0, 1, '现金', 0, 0, "
                "0, 0, 0)"),
            {no, date, yfje, sfje, QLatin1String(staffSn)});
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, "
                               "ls_tax, ls_taxdj, ls_taxje, ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, "
                               "ls_lsj, ls_cbj, ls_zcb, t_zp) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, ?, '', 'li', 20, 4, ?, '')"),
                {no, QLatin1String(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, l.dzl, 4 * l.sl});
        // The lines have to be stored by now, because PostSale receives nothing but the document
        // number.
        audit("jxc_lsxsd", "ls", no, date, Comm::PostSale);
    }
    // An audited customer return; the window stores its header amounts negative.
    static void saleReturn(const QString& no, const QString& date, const char* staffSn, double yfje,
                           const std::vector<Line>& lines) {
        // yfje is stored as both the amount due and the amount paid, so a return counts as
        // refunded in full. The caller passes it negative, while the quantities and amounts of the
        // lines stay positive.
        DBO::ExecSqlText(
            QStringLiteral(
                "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, u_sn, "
                "th_note, a_name, th_status, th_jsfs, th_kmmc) "
                "VALUES (?, '100001', '100001', ?, ?, ?, 0, ?, '退备注', 'li', 0, 1, '现金')"),
            {no, date, yfje, yfje, QLatin1String(staffSn)});
        for (const Line& l : lines)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, "
                               "th_tax, th_taxdj, th_taxje, th_dzl, th_bz, a_name, th_cbj, th_zcb) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, ?, '', 'li', 4, ?)"),
                {no, QLatin1String(l.goods), l.dj, l.sl, l.zje, l.zje, l.dj, l.dzl, 4 * l.sl});
        audit("jxc_xsthd", "th", no, date, Comm::PostSaleReturn);
    }

    // Every kind of commission row for the operator "li" over kDay.
    static void everyKind() {
        // The sales-amount staff: a sale with a by-amount goods line, a return of part of it, a collection;
        // the lines of goods with their own rule leave his amount. A sale the day before counts nowhere.
        sale(QStringLiteral("XS24030610001"), QStringLiteral("2024-03-06 18:00:00"), "100002", 60, 60,
             {{"G0", 10, 1, 10}, {"G2", 50, 1, 50}});
        sale(QStringLiteral("XS24030710001"), QStringLiteral("2024-03-07 09:00:00"), "100002", 200, 200,
             {{"G0", 10, 10, 100}, {"G2", 50, 2, 100}});
        saleReturn(QStringLiteral("XT24030710001"), QStringLiteral("2024-03-07 11:00:00"), "100002", -50,
                   {{"G2", 50, 1, 50}});
        // A collection has nothing due and 30 received, so it raises the received side alone. It
        // names no warehouse, which decides the result when commission is limited to one.
        DBO::InsertFieldValues(QStringLiteral("jxc_ysyfk"), {{"gl_djh", "SK24030710001"},
                                                             {"k_rq", "2024-03-07"},
                                                             {"k_type", "kh"},
                                                             {"k_djlx", "SK"},
                                                             {"k_ghskh", "100001"},
                                                             {"k_yfje", 0.0},
                                                             {"k_sfje", 30.0},
                                                             {"u_sn", "100002"}});
        // Profit with a minimum of 2: unit profit 6 counts above the minimum, 1 not at all; a discounted
        // line counts at its discounted price.
        sale(QStringLiteral("XS24030710002"), QStringLiteral("2024-03-07 12:00:00"), "100003", 81, 81,
             {{"G0", 10, 5, 50}, {"G0", 5, 3, 15}, {"G0", 10, 2, 16, 0.8}});
        // Profit without a minimum, net of a return; goods with their own rule stay out of it and earn
        // per piece and by profit.
        sale(QStringLiteral("XS24030710003"), QStringLiteral("2024-03-07 15:00:00"), "100004", 70, 70,
             {{"G0", 10, 2, 20}, {"G1", 10, 3, 30}, {"G3", 20, 1, 20}});
        // Takes back one of the two G0 sold above: the profit of (10 - 4) * 2 = 12 drops by 6, and
        // 10 % of the remaining 6 gives 0.6.
        saleReturn(QStringLiteral("XT24030710002"), QStringLiteral("2024-03-07 16:00:00"), "100004", -10,
                   {{"G0", 10, 1, 10}});
        // Another operator's rows are not touched; the operator's own earlier rows are replaced.
        for (const char* op : {"li", "zhao"})
            DBO::ExecSqlText(
                QStringLiteral(
                    "INSERT INTO jxc_jxchz (g_sn, hz_flag, hz_kc, a_name) VALUES ('X', '9', 1, ?)"),
                {QLatin1String(op)});
    }

    using Figures = std::vector<double>;  // kc, kczje, rksl, rkzje, cksl, ckzje, glkc, glkczje
    // The operator's commission rows by staff number and kind code.
    static std::map<std::pair<QString, QString>, Figures> commissionRows(
        const QString& op = QStringLiteral("li")) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral(
                "SELECT g_sn, hz_flag, hz_kc, hz_kczje, hz_rksl, hz_rkzje, hz_cksl, hz_ckzje, hz_glkc, "
                "hz_glkczje FROM jxc_jxchz WHERE a_name = ?"),
            {op});
        std::map<std::pair<QString, QString>, Figures> out;
        for (int i = 0; i < r.count(); ++i) {
            Figures f;
            // The first two fields form the key, so the figures start at index 2 and follow the
            // order of the SELECT. Rounding to 6 decimals removes floating-point noise; without it
            // the exact comparison of the maps could fail.
            for (int c = 2; c < r.fields.size(); ++c)
                f.push_back(Comm::RoundAmount(r.num(i, r.fields[c]), 6));
            out[{r.text(i, QStringLiteral("g_sn")), r.text(i, QStringLiteral("hz_flag"))}] = f;
        }
        return out;
    }
    static std::vector<QStringList> readBook(const QString& path) {
        // EXPECT is used here because the ASSERT macros of GoogleTest work only in functions
        // returning void. A workbook that can't be opened is therefore reported and the function
        // still runs on to its return.
        SheetReader reader(path);
        EXPECT_TRUE(reader.ok()) << reader.errorText().toStdString();
        std::vector<QStringList> rows;
        reader.readRows(0, [&](const QStringList& cells) {
            rows.push_back(cells);
            return true;
        });
        return rows;
    }
    QString folder() const {
        const QString dir = home() + QStringLiteral("/tmp/mail");
        QDir().mkpath(dir);
        return dir;
    }
};

using Key = std::pair<QString, QString>;

// What everyKind() earns.
const std::map<Key, std::vector<double>>& everyKindRows() {
    // The slots hold amount due, amount received, profit, profit that earns, pieces, commission,
    // minimum and percentage; goods with their own rule leave the last two at 0. Row 1001 earns
    // 130 * 5 % = 6.5. Row 1002 holds received less due, 130 - 100 = 30, at the same percentage.
    static const std::map<Key, std::vector<double>> rows{
        // due 200 - 50 + 0 - 100 + 50, received 200 - 50 + 30 - 100 + 50, 5 % of that
        {{"100002", "1001"}, {100, 130, 0, 0, 0, 6.5, 0, 5}},
        {{"100002", "1002"}, {0, 30, 0, 0, 0, 1.5, 0, 5}},
        {{"100002", "4001"}, {50, 50, 0, 0, 0, 2.5, 0, 0}},
        // profit 30 + 8, above the minimum (10 - 4 - 2) * 5 + (8 - 4 - 2) * 2
        {{"100003", "2001"}, {0, 0, 38, 24, 0, 2.4, 2, 10}},
        // 12 - 6 either way
        {{"100004", "2001"}, {0, 0, 6, 6, 0, 0.6, 0, 10}},
        {{"100004", "3001"}, {0, 0, 0, 0, 3, 6, 0, 0}},
        {{"100004", "5001"}, {0, 0, 16, 16, 0, 1.6, 0, 0}},
    };
    return rows;
}

TEST_F(DailyReportsTest, SalesAmountCommissionOfTheWorkedExample) {
    struct Case {
        double received;
        std::map<Key, std::vector<double>> rows;
    };
    // Commission follows the money received. With 200 due and 120 received the row pays 120 * 5 %
    // = 6, and a second row shows the gap of -80 with -4. When all 200 are received there is no
    // gap and no second row.
    const Case cases[] = {
        {200, {{{"100002", "1001"}, {200, 200, 0, 0, 0, 10, 0, 5}}}},
        {120,
         {{{"100002", "1001"}, {200, 120, 0, 0, 0, 6, 0, 5}},
          {{"100002", "1002"}, {0, -80, 0, 0, 0, -4, 0, 5}}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        // Posting fills this table, and the amounts due and received are taken from it. The sale
        // of the first case stays in jxc_lsxsd, so without the delete the second case would see
        // 400 due instead of 200.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ysyfk"));
        sale(QStringLiteral("XS2403071000%1").arg(++n), kDay + QStringLiteral(" 10:00:00"), "100002", 200,
             c.received, {{"G0", 10, 20, 200}});
        Comm::BuildCommissionRows(QStringLiteral("li"), kDay, kDay);
        EXPECT_EQ(commissionRows(), c.rows);
    }
}

TEST_F(DailyReportsTest, EveryKindOfCommissionRow) {
    everyKind();
    Comm::BuildCommissionRows(QStringLiteral("li"), kDay, kDay);
    EXPECT_EQ(commissionRows(), everyKindRows());
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_jxchz WHERE a_name = 'zhao'")), "1");
    // The row also carries readable texts: the staff member's name in hz_txt1 and the name of the
    // kind in hz_txt2.
    EXPECT_EQ(
        DBO::QueryValue(QStringLiteral("SELECT hz_txt1 || hz_txt2 FROM jxc_jxchz WHERE a_name = 'li' AND "
                                       "hz_flag = '1002'")),
        "张三业务员按销售额提成欠款");
}

TEST_F(DailyReportsTest, CommissionOfOneStaffMemberKindOrBoundWarehouse) {
    everyKind();
    // Narrowing the scope leaves out whole rows but must not change the figures of those that
    // remain, so the expected rows are filtered from the full set.
    auto only = [](const std::function<bool(const Key&)>& keep) {
        std::map<Key, std::vector<double>> rows;
        for (const auto& [key, figures] : everyKindRows())
            if (keep(key)) rows[key] = figures;
        return rows;
    };
    struct Case {
        const char* what;
        Comm::CommissionScope scope;
        std::map<Key, std::vector<double>> rows;
    };
    // A scope is a staff number, a kind and a warehouse; "-1", 0 and an empty text leave each of
    // them open. Kind 1 covers both 1001 and 1002, since the gap row belongs to the same rule. For
    // warehouse 100009 the collection of 30 remains, giving 30 * 5 % = 1.5.
    const Case cases[] = {
        {"one staff member", {QStringLiteral("100004"), 0, {}}, only([](const Key& k) {
             return k.first == "100004";
         })},
        {"staff by amount", {QStringLiteral("-1"), 1, {}}, only([](const Key& k) {
             return k.second == "1001" || k.second == "1002";
         })},
        {"goods per piece", {QStringLiteral("-1"), 3, {}}, only([](const Key& k) {
             return k.second == "3001";
         })},
        {"bound to the warehouse", {QStringLiteral("-1"), 0, QStringLiteral("100001")}, everyKindRows()},
        // Bound to no warehouse: only the collection, which belongs to none, still counts.
        {"bound elsewhere",
         {QStringLiteral("-1"), 0, QStringLiteral("100009")},
         {{{"100002", "1001"}, {0, 30, 0, 0, 0, 1.5, 0, 5}},
          {{"100002", "1002"}, {0, 30, 0, 0, 0, 1.5, 0, 5}}}},
    };
    // The documents are posted once; each build replaces the operator's rows from the one before,
    // so the cases don't add up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Comm::BuildCommissionRows(QStringLiteral("li"), kDay, kDay, c.scope);
        EXPECT_EQ(commissionRows(), c.rows);
    }
}

TEST_F(DailyReportsTest, ReportFilesHoldTheDatasetsOfThePeriod) {
    // The sales' party is the member (the walk-in member 100001); the customer sharing its number is
    // somebody else.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_khxx SET kh_name = '客户乙' WHERE kh_sn = '100001'"));
    sale(QStringLiteral("XS24030610001"), QStringLiteral("2024-03-06 18:00:00"), "100002", 30, 30,
         {{"G0", 10, 3, 30}});
    // The 20 left unpaid appears twice below: as the amount owed in the document list, and as a
    // gap of -20 with a commission of -1 in the staff file.
    sale(QStringLiteral("XS24030710001"), QStringLiteral("2024-03-07 09:00:00"), "100002", 100, 80,
         {{"G0", 10, 5, 50}, {"G2", 25, 2, 50}});
    saleReturn(QStringLiteral("XT24030710001"), QStringLiteral("2024-03-07 11:00:00"), "100002", -10,
               {{"G0", 10, 1, 10}});
    // The same purchase on two days: the receipts file has to hold one row, that of kDay. Rows go
    // straight into jxc_goodslist, so no purchase is posted and stock and cost stay as SetUp()
    // left them.
    for (const char* date : {"2024-03-06", "2024-03-07"})
        DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", "cj"},
                                                                 {"gl_djh", "CJ1"},
                                                                 {"gl_kdrq", QLatin1String(date)},
                                                                 {"g_sn", "G1"},
                                                                 {"ck_sn", "100001"},
                                                                 {"ghs_sn", "100002"},
                                                                 {"ghs_name", "供货商乙"},
                                                                 {"gl_sl", 6.0},
                                                                 {"gl_je", 24.0},
                                                                 {"gl_taxje", 1.5},
                                                                 {"gl_zje", 25.5}});

    // Four switches give five files, so switches and files don't pair one to one. The returned
    // paths keep a fixed order, and the checks below rely on it by index.
    const QStringList paths = DailyReports::WriteDailyReportFiles(folder(), kDay, kDay, QStringLiteral("li"),
                                                                  true, true, true, true);
    QStringList names;
    for (const QString& p : paths) names << QFileInfo(p).fileName();
    EXPECT_EQ(names, (QStringList{"商品销售汇总表.xlsx", "商品销售分类统计表.xlsx", "业务员业绩统计.xlsx",
                                  "销售退货单据表.xlsx", "入库日报.xlsx"}));
    for (const QString& p : paths) EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();

    // Net of the return: G0 4 sold for 40 at cost 16; G2 2 for 50 at cost 8. Neither was ever bought,
    // so neither has a latest supplier (the sales' customer is no supplier).
    EXPECT_EQ(readBook(paths[0]), (std::vector<QStringList>{{"商品编号", "商品名称", "最近供货商名称",
                                                             "销售数量", "总销售额", "毛利", "毛利率(%)"},
                                                            {"G0", "商品G0", "", "4", "40", "24", "60"},
                                                            {"G2", "商品G2", "", "2", "50", "42", "84"}}));
    // G0 is the one item sold in its class and G2 in the other, so the class figures equal the
    // goods figures: 40 - 16 = 24, which is 60 % of 40, and 50 - 8 = 42, which is 84 % of 50.
    EXPECT_EQ(readBook(paths[1]),
              (std::vector<QStringList>{{"类别名称", "销售数量", "总销售额", "毛利", "毛利率(%)"},
                                        {"食品", "4", "40", "24", "60"},
                                        {"日用", "2", "50", "42", "84"}}));
    // 80 received of 100 due, less the 10 refunded; the by-amount goods take their 50 out.
    EXPECT_EQ(
        readBook(paths[2]),
        (std::vector<QStringList>{{"业务员编号", "业务员姓名", "统计类别", "销售金额", "可提成金额",
                                   "提成数量", "提成比例", "提成金额"},
                                  {"100002", "张三", "业务员按销售额提成", "40", "20", "0", "5", "1"},
                                  {"100002", "张三", "业务员按销售额提成欠款", "0", "-20", "0", "5", "-1"},
                                  {"100002", "张三", "商品按金额提成", "50", "50", "0", "0", "2.5"}}));
    const auto documents = readBook(paths[3]);
    // Heading plus two documents; the assert stops the test before the indexed checks would run
    // past the end.
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0], (QStringList{"单据号", "开单日期", "会员名称", "仓库名称", "应收金额", "实收金额",
                                         "欠款金额", "回款金额", "优惠金额", "单据类型", "审核人", "审核日期",
                                         "经办人", "操作员", "原始单号", "备注"}));
    const QString warehouse =
        DBO::QueryValue(QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = '100001'"));
    // The return of 11:00 stands before the sale of 09:00. Its original document number is empty
    // because saleReturn() stores none, whereas sale() writes YD1.
    EXPECT_EQ(documents[1],
              (QStringList{"XT24030710001", "2024-03-07 11:00:00", "无卡客户", warehouse, "-10", "-10", "0",
                           "0", "0", "顾客退货", "li", "2024-03-07", "张三", "li", "", "退备注"}));
    EXPECT_EQ(documents[2],
              (QStringList{"XS24030710001", "2024-03-07 09:00:00", "无卡客户", warehouse, "100", "80", "20",
                           "0", "0", "商品销售", "li", "2024-03-07", "张三", "li", "YD1", "销备注"}));
    // The supplier's name comes from the receipt row itself, while unit, size, colour and note are
    // those of the goods record G1.
    EXPECT_EQ(readBook(paths[4]),
              (std::vector<QStringList>{{"供货商名称", "日期", "商品编号", "商品名称", "单位", "规格型号",
                                         "颜色", "数量", "金额", "税额", "合计金额", "备注"},
                                        {"供货商乙", "2024-03-07", "G1", "商品G1", "个", "大", "红", "6",
                                         "24", "1.5", "25.5", "备"}}));
}

TEST_F(DailyReportsTest, ADayWithoutSalesGivesTheTickedFilesWithHeadingsOnly) {
    sale(QStringLiteral("XS24030610001"), QStringLiteral("2024-03-06 18:00:00"), "100002", 30, 30,
         {{"G0", 10, 3, 30}});
    const QStringList paths = DailyReports::WriteDailyReportFiles(folder(), kDay, kDay, QStringLiteral("li"),
                                                                  false, true, true, false);
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), QStringLiteral("商品销售分类统计表.xlsx"));
    // Numbers of columns in the class, staff and document files, in the order of the returned
    // paths. An empty period still yields a workbook with its heading row.
    const int headings[] = {5, 8, 16};
    for (int i = 0; i < 3; ++i) {
        const auto rows = readBook(paths[i]);
        ASSERT_EQ(rows.size(), 1u) << paths[i].toStdString();
        EXPECT_EQ(rows[0].size(), headings[i]);
    }
    // Counts what is really in the folder, so a file written without being ticked would show up
    // even if its path were not returned.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);
}

TEST_F(DailyReportsTest, AFileThatCannotBeWrittenTakesTheEarlierFilesAlong) {
    // A folder standing where the second file goes.
    QDir(folder()).mkdir(QStringLiteral("商品销售分类统计表.xlsx"));
    // The goods summary is written first and succeeds; the class file then fails because a folder
    // has its name.
    EXPECT_THROW(DailyReports::WriteDailyReportFiles(folder(), kDay, kDay, QStringLiteral("li"), true, true,
                                                     false, false),
                 std::runtime_error);
    // QDir::Files leaves out the blocking folder, so an empty list means that the summary already
    // written was removed again.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

}  // namespace
