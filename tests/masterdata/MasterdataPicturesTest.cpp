/*
 * Fills the database with a small shop and hands a table of master-data windows to TakePictures. A
 * table row holds a picture name and a function that prepares and returns the window, so
 * preparation waits until the function is called. Windows are reached through shared accessors and
 * many take their subject from the Comm arguments, which the functions set just before use. The
 * later import pages carry on from the state an earlier row left in the same wizard, so their
 * order in the table matters.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/import/ImportWizard.h"
#include "kit/report/Report.h"
#include "masterdata/Ckgl.h"
#include "masterdata/Ckgl_Add.h"
#include "masterdata/Ckgl_Modi.h"
#include "masterdata/Ckgl_Search.h"
#include "masterdata/GhsZhgl.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghsgl_Add.h"
#include "masterdata/Ghsgl_Copy.h"
#include "masterdata/Ghsgl_Import.h"
#include "masterdata/Ghsgl_Jm.h"
#include "masterdata/Ghsgl_Modi.h"
#include "masterdata/Ghsgl_Search.h"
#include "masterdata/Ghsgl_Type.h"
#include "masterdata/Ghslx_Add.h"
#include "masterdata/Ghslx_Modi.h"
#include "masterdata/Khgl.h"
#include "masterdata/Khgl_Add.h"
#include "masterdata/Khgl_Copy.h"
#include "masterdata/Khgl_Import.h"
#include "masterdata/Khgl_Modi.h"
#include "masterdata/Khgl_Search.h"
#include "masterdata/Khgl_Type.h"
#include "masterdata/LabelQueue.h"
#include "masterdata/PartnerOps.h"
#include "masterdata/PickList.h"
#include "masterdata/Sptj.h"
#include "masterdata/Spxxgl.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Class.h"
#include "masterdata/Spxxgl_Dele.h"
#include "masterdata/Spxxgl_Dxdz.h"
#include "masterdata/Spxxgl_Dxdz2.h"
#include "masterdata/Spxxgl_Import.h"
#include "masterdata/Spxxgl_JmModi.h"
#include "masterdata/Spxxgl_Modi.h"
#include "masterdata/Spxxgl_Move.h"
#include "masterdata/Spxxgl_Pfj.h"
#include "masterdata/Spxxgl_Tj.h"
#include "masterdata/Spxxgl_Zdkc.h"
#include "masterdata/Tmdy.h"
#include "masterdata/Tmdy_Modi.h"
#include "masterdata/User.h"
#include "masterdata/User2.h"
#include "masterdata/User_Add.h"
#include "masterdata/User_Modi.h"
#include "masterdata/User_Search.h"
#include "masterdata/Ywygl.h"
#include "masterdata/Ywyrz_Add.h"
#include "masterdata/Ywyrz_Modi.h"
#include "masterdata/Zone.h"
#include "platform/XlsxWriter.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The master-data windows on a small shop's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png.
// A new window of this folder gets its picture by a row in the table below.
class MasterdataPicturesTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A fixed time keeps the pictures the same from one run to the next, and the sample rows
        // are dated within days of it.
        Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
        Comm::canSeeCost = Comm::canSeeSalePrice = true;
        Report::installShippedTemplates();
        // gc_pid points to the gc_key of the parent: 果汁 (4) hangs under 饮料 (3), 白酒 (6) under 烟酒
        // (5). A child's number extends its parent's, as 1001100 does 1001. Key 3 is used again
        // for the move dialog.
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (4, 3, 4, '1001100', '果汁', 'GZ'), "
            "(5, 1, 5, '1100', '烟酒', 'YJ'), (6, 5, 6, '1100100', '白酒', 'BJ')");
        // A goods number starts with the number of its top class, even where the goods sit in a
        // subclass: 10010002 belongs to 1001100. The rows differ on purpose: g_kc is above g_zdkc
        // for the cola (24 and 10) and below it for the juice (7 and 12), and 11000002 is the one
        // with g_jy set.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, gg_name, color_name, g_kc, g_zdkc, "
            "g_jj, g_scjj, g_pjjj, g_sj, g_dzll, g_jy, g_zhxs, g_sptm, g_sccs, g_bz, g_tclb, g_tc) VALUES "
            "('10010001', '可口可乐330ml', 'KKKL', '1001', '罐', '330ml', '', 24, 10, 2.1, 2, 2.05, 3, 1, 0, "
            "0, '6901234567892', '中粮可口可乐', '', 0, 0), "
            "('10010002', '橙汁', 'CZ', '1001100', '瓶', '500ml', '橙色', 7, 12, 2.5, 2.5, 2.5, 3.8, 1, 0, "
            "2, 'WATER-01', '华润怡宝', '常温保存', 1, 0.2), "
            "('11000001', '二锅头', 'EGT', '1100100', '瓶', '500ml', '', 11, 0, 12, 12, 12, 18.5, 0.9, 0, 1, "
            "'6900000000017', '红星', '', 0, 0), "
            "('11000002', '旧酒', 'JJ', '1100', '瓶', '', '', 100, 0, 30, 30, 30, 45, 1, 1, 1, '', '', '', "
            "0, "
            "0)");
        // Emptied first so that the two levels below are the whole list.
        exec("DELETE FROM jxc_hyfl");
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
            "('L1', '金卡', 0.8, 0, 0, 0), ('L2', '普卡', 0.95, 0, 0, 0)");
        // Just L2 gets a row for the cola, so L1 shows how a level without one looks.
        exec("INSERT INTO jxc_dxdz (g_sn, hl_sn, hl_dxzk) VALUES ('10010001', 'L2', 0.9)");
        // The logged change ends at 18.5, the g_sj given to 11000001 above; change both together.
        exec(
            "INSERT INTO jxc_sptjb (g_sn, tj_rq, tj_nr, a_name) VALUES ('11000001', '2030-01-03', "
            "'\"预设售价\"由\"16\"调为\"18.5\";', 'admin')");
        // Staff, operators and a second warehouse.
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jm, u_duty, u_tele, u_address, u_tc, u_cgpl, u_xspl, "
            "u_cg, "
            "u_xs, u_kc, u_jy, u_tcfs, u_zdlr, u_tctxt, ck_sn, ck_name) VALUES "
            "('100002', '王采购', 'WCG', '采购', '13900001111', '北街3号', 3, 7, 9, 1, 0, 0, 0, 1, 2.5, "
            "'按毛利提成', '-1', '所有仓库'), "
            "('100003', '李销售', 'LXS', '销售', '13900002222', '南街8号', 0, 0, 0, 0, 1, 0, 0, 0, 0, "
            "'按销售额提成', '-1', '所有仓库')");
        // 李四 with 100003 is the operator whom the warehouse below names in ck_aname and ck_asn, so
        // the two inserts must agree.
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) VALUES "
            "('100002', '收银员', '100003', '', 0, 0), ('100003', '李四', '100002', '', 0, 0)");
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, ck_default, ck_pos) "
            "VALUES "
            "('100002', '门店仓', 'MDC', '王五', '李四,', '100003,', 0, 0)");
        // Suppliers, a customer, a contact and a few documents of the default salesman.
        Partners::SupplierInput s;
        // The columns are name, contact, phone, zone and address, in the order the loop reads them
        // by index.
        const char* suppliers[][5] = {
            {"华联食品批发部", "张经理", "13800001111", "省会地区", "和平路18号"},
            {"宏达日化有限公司", "刘红", "0571-8888666", "地市区域", "工业园区三号楼"},
            {"顺发粮油", "陈东", "13912345678", "其他区域", "粮油市场B区12号"}};
        for (const auto& row : suppliers) {
            // The same input is reused for every supplier, so a field that is not assigned in the
            // loop would keep the value of the previous round.
            s.name = QString::fromUtf8(row[0]);
            s.contact = QString::fromUtf8(row[1]);
            s.tele = QString::fromUtf8(row[2]);
            s.zone = QString::fromUtf8(row[3]);
            s.address = QString::fromUtf8(row[4]);
            s.type = QStringLiteral("A级供货商");
            s.opening = 1250;
            const QString sn = Partners::AddSupplier(s);
            // Keeps the number of the first supplier, 华联食品批发部, which the documents and the
            // supplier windows refer to.
            if (m_supplier.isEmpty()) m_supplier = sn;
        }
        Partners::CustomerInput c;
        c.name = QStringLiteral("城东超市");
        c.contact = QStringLiteral("赵六");
        c.type = QStringLiteral("一级");
        c.zone = QStringLiteral("省会地区");
        // Written here in the stored form, with parallel lists and a comma after every entry. The
        // first name must belong to the first number: 王采购 is 100002, 李销售 is 100003.
        c.salesmanNames = QStringLiteral("王采购,李销售,");
        c.salesmanNumbers = QStringLiteral("100002,100003,");
        m_customer = Partners::AddCustomer(c);
        // Follows the adding of the suppliers because it binds the number handed back there. 480
        // against 300 leaves a difference of 180 on this document.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje, j_status) VALUES "
            "('CJ30011010001', ?, '100001', '100001', 480, 300, 1)",
            {m_supplier});
        // The line agrees with its document: 240 at 2 makes the 480 in j_yfje.
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje) "
            "VALUES "
            "('CJ30011010001', '10010001', 2, 240, 480, 480, 0, 2, 0)");
        // Both amounts are 200 here, so unlike the purchase this document has no difference.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_yfje, ls_sfje, u_sn, ls_status) VALUES "
            "('XS30011010001', ?, '100001', 200, 200, '100001', 1)",
            {m_customer});
        // Carries the number of the purchase document, with the same goods, quantity and total as
        // its line above.
        exec(
            "INSERT INTO jxc_goodslist (gl_djh, g_sn, g_name, dw_name, gl_sl, gl_dj, gl_zje, gl_taxje) "
            "VALUES "
            "('CJ30011010001', '10010001', '可口可乐330ml', '罐', 240, 2, 480, 0)");
        // Bound to the first supplier, the one the account window is later opened on.
        exec(
            "INSERT INTO jxc_ghslx (lx_rq, lx_note, u_sn, ghs_sn) VALUES ('2030-01-10', '约定下周二送货', "
            "'100002', ?)",
            {m_supplier});
        exec("INSERT INTO jxc_ywyrz (rz_rq, rz_note, u_sn) VALUES ('2030-01-08', '回访城东超市', '100001')");
        MasterData::QueueLabels("10010001", 2);
        MasterData::QueueLabels("11000001", 1);
    }

    // A workbook for the import wizards' later pages; every cell is written as text.
    QString workbook(const QStringList& headings, const std::vector<QStringList>& rows) {
        // The counter goes up before it is used, so the files are w1.xlsx, w2.xlsx and so on, and
        // a second workbook does not overwrite the first.
        const QString path = m_dir.filePath(QStringLiteral("w%1.xlsx").arg(++m_files));
        XlsxWriter::Table t;
        for (const QString& h : headings) t.columns.push_back({h, {}, 12, {}});
        t.rowCount = static_cast<int>(rows.size());
        // value() gives an empty string past the end of a list, so a row may be shorter than the
        // headings. The rows are held by reference, which is enough because the table is written
        // before this function returns.
        t.cell = [&rows](int r, int c) -> QVariant { return rows[static_cast<size_t>(r)].value(c); };
        // EXPECT and not ASSERT, since gtest's ASSERT macros can't be used in a function that
        // returns a value.
        EXPECT_TRUE(XlsxWriter::Write(path, t));
        return path;
    }
    // The wizard at its mapping page with `path` read.
    static QWidget* wizardAt(ImportWizard* w, const QString& path) {
        // The file choice must be queued before the button is pressed, as the press is what asks
        // for it. The wizard is returned so that a table row can pass it straight on.
        UiScript ui;
        ui.choose(path);
        w->btnOpenClick();
        EXPECT_TRUE(ui.finished());
        return w;
    }
    // The wizard's lines staged and imported.
    static QWidget* imported(ImportWizard* w) {
        // Expects the wizard at its mapping page with a workbook read, as wizardAt leaves it.
        // Staging comes first, because the import works on the staged lines.
        w->btnNextClick();
        UiScript ui;
        // Queued without a text, so the wording of the import's message is not pinned here.
        ui.info();
        w->btnImportClick();
        EXPECT_TRUE(ui.finished());
        return w;
    }

    QString m_supplier, m_customer;
    // Removes its folder with the workbooks when the fixture is destroyed, after the pictures are
    // taken.
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(MasterdataPicturesTest, EveryWindowOpens) {
    // Local copies, so the functions in the table can capture the numbers by value without holding
    // the fixture.
    const QString supplier = m_supplier;
    const QString customer = m_customer;
    const std::vector<WindowPicture> pictures = {
        // Goods and their dialogs, on the goods the list's cursor stands on.
        {"TF_Spxxgl", [] { return F_Spxxgl(); }},
        {"TF_Spxxgl_Add", [] { return F_Spxxgl_Add(); }},
        // The class panel opened over the new goods.
        {"TF_Spxxgl_Add_class",
         [] {
             // Activated here because the class panel has to be opened after that; the row ends in
             // false, like the others that bring their window to a particular state themselves.
             TF_Spxxgl_Add* d = F_Spxxgl_Add();
             d->FormActivate();
             d->showClassPanel();
             return d;
         },
         false},
        {"TF_Spxxgl_Modi",
         [] {
             // The modify dialog works on the goods under the list's cursor, so the list is
             // activated and moved to the juice before the dialog is fetched.
             F_Spxxgl()->FormActivate();
             F_Spxxgl()->grid()->locate("g_sn", "10010002");
             return F_Spxxgl_Modi();
         }},
        {"TF_Spxxgl_Move",
         [] {
             // 3 is the gc_key of 饮料 in the sample classes.
             F_Spxxgl_Move()->setSource(3);
             return F_Spxxgl_Move();
         }},
        // The list hands over how many goods are selected.
        {"TF_Spxxgl_Class",
         [] {
             Comm::argGoodsSn = QStringLiteral("2");
             return F_Spxxgl_Class();
         }},
        {"TF_Spxxgl_Dele", [] { return F_Spxxgl_Dele(); }},
        {"TF_Spxxgl_JmModi", [] { return F_Spxxgl_JmModi(); }},
        {"TF_Spxxgl_Pfj", [] { return F_Spxxgl_Pfj(); }},
        {"TF_Spxxgl_Zdkc", [] { return F_Spxxgl_Zdkc(); }},
        {"TF_Spxxgl_Tj",
         [] {
             // The same argument that held a count of goods for the class dialog now holds a goods
             // number, so it must be set anew.
             Comm::argGoodsSn = QStringLiteral("10010001");
             return F_Spxxgl_Tj();
         }},
        // Opened on the cola from its price change, as "单项打折(F3)" opens it.
        {"TF_Spxxgl_Dxdz",
         [] {
             // Here argGhsSn carries a goods number, the cola's.
             Comm::argGhsSn = QStringLiteral("10010001");
             return F_Spxxgl_Dxdz();
         }},
        {"TF_Spxxgl_Dxdz2",
         [] {
             Comm::argGhsSn = QStringLiteral("10010001");
             // Matches the cola's g_sj of 3. The caption is set by hand as well and names 金卡,
             // level L1.
             F_Spxxgl_Dxdz2()->setSalePrice(3);
             F_Spxxgl_Dxdz2()->chkDz->setText(QStringLiteral("对金卡单项打折"));
             return F_Spxxgl_Dxdz2();
         }},
        {"TF_Sptj", [] { return F_Sptj(); }},
        {"TF_Sptj_Log",
         [] {
             TF_Sptj* w = F_Sptj();
             w->FormActivate();
             w->show();
             // The period is chosen once for the first tab and again after the switch, so that the
             // choice is also made with the log tab in front.
             w->period->choose(Period::Preset::AllTime);
             w->tabs->setCurrentIndex(1);
             w->period->choose(Period::Preset::AllTime);
             return w;
         },
         false},
        {"TF_Tmdy", [] { return F_Tmdy(); }},
        {"TF_Tmdy_Modi",
         [] {
             // Repeats the first entry queued in SetUp, so the dialog and the label list show the
             // same line.
             F_Tmdy_Modi()->setLine(1, "10010001", 2);
             return F_Tmdy_Modi();
         }},
        {"TF_Dwgl", [] { return F_Dwgl(); }},
        {"TF_Dwgl_Add", [] { return F_Dwgl_Add(); }},
        {"TF_Color", [] { return F_Color(); }},
        {"TF_Color_Add", [] { return F_Color_Add(); }},
        {"TF_Ggxh", [] { return F_Ggxh(); }},
        {"TF_Ggxh_Add", [] { return F_Ggxh_Add(); }},
        // Warehouses and staff.
        {"TF_Ckgl", [] { return F_Ckgl(); }},
        {"TF_Ckgl_Add", [] { return F_Ckgl_Add(); }},
        {"TF_Ckgl_Modi",
         [] {
             // Identified by warehouse number, whereas the staff dialog below takes the row's id.
             Comm::argExtra = QStringLiteral("100001");
             return F_Ckgl_Modi();
         }},
        {"TF_Ckgl_Search", [] { return F_Ckgl_Search(); }},
        {"TF_User", [] { return F_User(); }},
        {"TF_User_Add", [] { return F_User_Add(); }},
        {"TF_User_Modi",
         [] {
             // The id is looked up from the staff number rather than written out, so it doesn't
             // depend on how many rows were inserted before.
             Comm::argExtra = DBO::QueryValue("SELECT id FROM jxc_user WHERE u_sn = '100002'");
             return F_User_Modi();
         }},
        {"TF_User_Search", [] { return F_User_Search(); }},
        {"TF_User2", [] { return F_User2(); }},
        {"TF_Ywygl", [] { return F_Ywygl(); }},
        {"TF_Ywyrz_Add", [] { return F_Ywyrz_Add(); }},
        {"TF_Ywyrz_Modi",
         [] {
             // The query has no condition; a second diary row in SetUp would leave it open which
             // one is shown.
             Comm::argExtra = DBO::QueryValue("SELECT id FROM jxc_ywyrz");
             return F_Ywyrz_Modi();
         }},
        // Suppliers and customers.
        {"TF_Ghsgl", [] { return F_Ghsgl(); }},
        {"TF_Ghsgl_Add", [] { return F_Ghsgl_Add(); }},
        {"TF_Ghsgl_Modi",
         [supplier] {
             Comm::argExtra = supplier;
             return F_Ghsgl_Modi();
         }},
        {"TF_Ghsgl_Search", [] { return F_Ghsgl_Search(); }},
        {"TF_Ghsgl_Jm",
         [] {
             // The second value holds the pinyin initials of the name, so the two belong together.
             F_Ghsgl_Jm()->setSupplier(QStringLiteral("华联食品批发部"), QStringLiteral("HLSPPFB"));
             return F_Ghsgl_Jm();
         }},
        {"TF_Ghsgl_Type", [] { return F_Ghsgl_Type(); }},
        {"TF_GhsZhgl",
         [supplier] {
             Comm::argExtra = supplier;
             return F_GhsZhgl();
         }},
        {"TF_Ghslx_Add", [] { return F_Ghslx_Add(); }},
        {"TF_Ghslx_Modi",
         [] {
             // Takes the newest contact, the one SetUp inserted last.
             F_Ghslx_Modi()->setContact(DBO::QueryValue("SELECT max(id) FROM jxc_ghslx"));
             return F_Ghslx_Modi();
         }},
        {"TF_Khgl", [] { return F_Khgl(); }},
        {"TF_Khgl_Add", [] { return F_Khgl_Add(); }},
        {"TF_Khgl_Modi",
         [customer] {
             Comm::argExtra = customer;
             return F_Khgl_Modi();
         }},
        {"TF_Khgl_Search", [] { return F_Khgl_Search(); }},
        {"TF_Khgl_Type", [] { return F_Khgl_Type(); }},
        {"TF_Zone", [] { return F_Zone(); }},
        {"TF_Ghsgl_Copy", [] { return F_Ghsgl_Copy(); }},
        {"TF_Khgl_Copy", [] { return F_Khgl_Copy(); }},
        // The import wizards, as they open and on their later pages.
        {"TF_Spxxgl_Import", [] { return F_Spxxgl_Import(); }},
        {"TF_Ghsgl_Import", [] { return F_Ghsgl_Import(); }},
        {"TF_Khgl_Import", [] { return F_Khgl_Import(); }},
        {"TF_Spxxgl_Import_class",
         [] {
             // Leaves the wizard on its class page. The next row presses that page's button on the
             // same window, so the two can't be swapped or used apart.
             F_Spxxgl_Import()->FormActivate();
             F_Spxxgl_Import()->btnStartClick();
             return F_Spxxgl_Import();
         },
         false},
        {"TF_Spxxgl_Import_fields",
         [this] {
             F_Spxxgl_Import()->btnClassNextClick();
             // The sample includes awkward input: empty goods numbers, "x" where the opening stock
             // belongs, a column called 备用列, and rows that end early. The 雪碧500ml row has five
             // cells for seven headings. The data row after this one imports these same lines.
             return wizardAt(
                 F_Spxxgl_Import(),
                 workbook({"商品编号", "商品名称", "单位", "规格型号", "期初库存", "预设进价", "备用列"},
                          {{"", "雪碧330ml", "罐", "330ml", "24", "2.1", "x"},
                           {"", "雪碧500ml", "瓶", "500ml", "x"},
                           {"", "农夫山泉550ml", "瓶", "550ml", "48", "0.9"}}));
         },
         false},
        {"TF_Spxxgl_Import_data", [] { return imported(F_Spxxgl_Import()); }, false},
        {"TF_Ghsgl_Import_fields",
         [this] {
             // This wizard goes straight from activation to opening the workbook, without the
             // class page of the goods wizard.
             F_Ghsgl_Import()->FormActivate();
             // One good line and one with "x" as its opening amount, so the data page after it has
             // both kinds to deal with.
             return wizardAt(F_Ghsgl_Import(),
                             workbook({"供货商名称", "联系人", "期初应付"},
                                      {{"北方食品", "孙七", "800"}, {"南方食品", "周八", "x"}}));
         },
         false},
        {"TF_Ghsgl_Import_data", [] { return imported(F_Ghsgl_Import()); }, false},
    };
    // The functions run during this call, while the fixture they capture and its temporary folder
    // still exist.
    TakePictures(pictures);
}

}  // namespace
