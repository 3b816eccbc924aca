/*
 * Checks the Comm combo fillers, default lookups and shared lists against a small set of rows
 * written straight into the database. SetUp lays down the operators, staff and second warehouse,
 * and loginAs sets the global operator, role and csShtc on which the results depend, so a login
 * has to come before the fill it should affect. itemsOf flattens a combo into strings, which lets
 * one comparison cover order, captions and keys together.
 */
#include <QComboBox>

#include "kit/SqlRowModel.h"
#include "platform/KeyedCombo.h"
#include "tests/kit/KitFixture.h"

namespace {

// "text=key" of every item, "text" for a plain one.
QStringList itemsOf(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) {
        const QString key = Comm::ComboKey(&box, i);
        // An empty key marks a plain item, so an item stored with an empty key looks the same as
        // one without a key.
        out << (key.isEmpty() ? box.itemText(i) : box.itemText(i) + QLatin1Char('=') + key);
    }
    return out;
}

class CombosTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The lists are compared in full, so leftover rows would break them. Only operator 100001
        // stays, the one loginAs treats as administrator.
        exec("DELETE FROM jxc_user");
        exec("DELETE FROM jxc_admin WHERE a_sn <> '100001'");
        // 100003 has a_jyt 1 and must be missing from every operator list.
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_jyt) VALUES ('100002', '张三', '100002', 0), "
            "('100003', '李四', '100002', 1), ('100004', '王五', '100002', 0)");
        // ck_asn holds operator numbers, each closed by a comma. It names 100001 and 100002 but
        // not 100004, which is why the two restricted staff lists differ.
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default) VALUES ('100002', '二号仓', "
            "'100001,100002,', 0)");
        // A ck_sn of -1 ties a staff member to no single warehouse. 200004 has u_jy 1 and stays
        // out of the lists; 200002 alone has u_xs 1.
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jy, u_cg, u_xs, u_kc, ck_sn) VALUES "
            "('200001', '甲', 0, 1, 0, 0, '-1'), ('200002', '乙', 0, 1, 1, 0, '100002'), "
            "('200003', '丙', 0, 1, 0, 0, '100001'), ('200004', '丁', 1, 1, 0, 0, '-1')");
    }
    // Sets the globals only and logs nobody in through the database. Any number but 100001 gets
    // role 100002, the r_sn of the inserted operators.
    void loginAs(const QString& sn, const QString& shtc) {
        Comm::adminSn = sn;
        Comm::roleSn = sn == QLatin1String("100001") ? Comm::kAdminRoleSn : QStringLiteral("100002");
        Comm::csShtc = shtc;
    }
};

TEST_F(CombosTest, OperatorAndStaffCombosFollowRoleAndRestriction) {
    QComboBox box;
    // In the last case only 甲 is left, because 乙 belongs to warehouse 100002, whose ck_asn lacks
    // 100004. That case also expects "True" to switch csShtc on just as "1" does.
    const struct {
        const char* operatorSn;
        const char* shtc;
        QStringList operators;
        QStringList staff;
    } cases[] = {
        {"100001",
         "1",
         {"所有经办人=-1", "admin=100001", "张三=100002", "王五=100004"},
         {"所有员工=-1", "甲=200001", "乙=200002", "丙=200003"}},
        // csShtc off: every active operator, but "all" only for the administrator.
        {"100002",
         "0",
         {"admin=100001", "张三=100002", "王五=100004"},
         {"所有员工=-1", "甲=200001", "乙=200002", "丙=200003"}},
        // csShtc on: the operator himself; staff of all warehouses and of his own ("二号仓").
        {"100002", "1", {"张三=100002"}, {"甲=200001", "乙=200002"}},
        {"100004", "True", {"王五=100004"}, {"甲=200001"}},
    };
    // The same box is used throughout, so each fill has to replace the items of the one before.
    for (const auto& c : cases) {
        loginAs(QString::fromLatin1(c.operatorSn), QString::fromLatin1(c.shtc));
        Comm::FillOperatorCombo(&box, QStringLiteral("所有经办人"));
        EXPECT_EQ(itemsOf(box), c.operators) << c.operatorSn << c.shtc;
        Comm::FillStaffCombo(&box, {}, QStringLiteral("所有员工"));
        EXPECT_EQ(itemsOf(box), c.staff) << c.operatorSn << c.shtc;
    }
    loginAs(QStringLiteral("100001"), QStringLiteral("0"));
    // The second argument names a flag column that must be set, here u_xs, and an empty caption
    // adds no leading item.
    Comm::FillStaffCombo(&box, QStringLiteral("u_xs"), {});
    EXPECT_EQ(itemsOf(box), QStringList{"乙=200002"});
    box.setCurrentIndex(0);
    EXPECT_EQ(Comm::CxComboKey(&box, box.currentIndex()), QStringLiteral("200002"));
    // The dialogs' list: named staff not disabled, of every warehouse.
    exec("INSERT INTO jxc_user (u_sn, u_name, u_jy, ck_sn) VALUES ('200005', '', 0, '-1')");
    // The restriction is on for 100004, yet 乙 and 丙 are expected, unlike in the table above.
    // 200005 drops out because its name is empty.
    loginAs(QStringLiteral("100004"), QStringLiteral("1"));
    Comm::FillNamedStaffCombo(&box);
    EXPECT_EQ(itemsOf(box), (QStringList{"甲=200001", "乙=200002", "丙=200003"}));
}

TEST_F(CombosTest, PlainKeyedAndWarehouseFillersPlaceTheirExtraItems) {
    QComboBox box;
    exec("DELETE FROM jxc_dw");
    exec("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES ('100001', '个'), ('100002', '箱')");
    // FillCombo puts the blank item before the extra caption, FillCxCombo after it. Code that
    // picks these items by index cannot swap one filler for the other.
    Comm::FillCombo(&box, "jxc_dw", "dw_name", "id desc", "1", "增加新单位...");
    EXPECT_EQ(itemsOf(box), (QStringList{"", "增加新单位...", "箱", "个"}));
    Comm::FillCxCombo(&box, "jxc_dw", "dw_name", "id", "1", "增加新单位...");
    EXPECT_EQ(itemsOf(box), (QStringList{"增加新单位...", "", "个", "箱"}));

    // With a where clause the caption goes last under key -1, while FillKeyedComboWhereAll puts it
    // first.
    Comm::FillKeyedComboWhere(&box, "jxc_ckxx", "ck_name", "ck_sn", "id", "where ck_sn = ?", "所有仓库",
                              {QStringLiteral("100002")});
    EXPECT_EQ(itemsOf(box), (QStringList{"二号仓=100002", "所有仓库=-1"}));
    Comm::FillKeyedComboWhere(&box, "jxc_ckxx", "ck_name", "ck_sn", "id", "", "所有仓库");
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(KeyedCombo::indexOfKey(&box, "-1"), -1);  // no tail without a where clause
    Comm::FillKeyedComboWhereAll(&box, "jxc_ckxx", "ck_name", "ck_sn", "id", "where ck_sn = ?", "全部",
                                 {QStringLiteral("100002")});
    EXPECT_EQ(itemsOf(box), (QStringList{"全部=-1", "二号仓=100002"}));
    // Only the exact caption 所有仓库 yields an item keyed -1, at index 0. For the other two, the
    // expected -1 is the result of indexOfKey for a key it does not find.
    for (const char* caption : {"所有仓库", "全部仓库", ""}) {
        Comm::FillWarehouseCombo(&box, "jxc_ckxx", "ck_name", "ck_sn", "id", "", QString::fromUtf8(caption));
        EXPECT_EQ(KeyedCombo::indexOfKey(&box, "-1"), QString::fromUtf8(caption) == "所有仓库" ? 0 : -1)
            << caption;
    }
    // Identifiers come from code: anything else is refused before it reaches a statement.
    EXPECT_THROW(Comm::FillKeyedCombo(&box, "jxc_ckxx; drop table x", "ck_name", "ck_sn", "id", {}), DbError);
    // The sort expression is checked like the table name, although a plain "id desc" is accepted
    // above.
    EXPECT_THROW(Comm::FillCombo(&box, "jxc_dw", "dw_name", "id; delete", "0", {}), DbError);
}

TEST_F(CombosTest, DefaultRecordsTakeTheirFallbacks) {
    exec("DELETE FROM jxc_hyxx");
    exec("DELETE FROM jxc_hyfl");
    exec(
        "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_pfsp) VALUES ('100001', '普通', 0), ('100002', '批发', 0)");
    // 100002 is inserted before 100001, so the 100001 expected below cannot come from insertion
    // order.
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_name, hl_sn) VALUES ('100002', '老王', '100002'), ('100001', '', "
        "'100001'), "
        "('100003', '小李', '100002')");
    EXPECT_EQ(Comm::DefaultMemberSn(), QStringLiteral("100001"));
    EXPECT_EQ(Comm::DefaultMemberName(), QStringLiteral("老王"));  // member 100001 has no name
    // No class has hl_pfsp set yet, so the answer is empty rather than the ordinary default
    // member.
    EXPECT_EQ(Comm::DefaultWholesaleMemberSn(), QString());
    exec("UPDATE jxc_hyfl SET hl_pfsp = 1 WHERE hl_sn = '100002'");
    // 100002 and 100003 both belong to the class just flagged; the first of them is taken.
    EXPECT_EQ(Comm::DefaultWholesaleMemberSn(), QStringLiteral("100002"));
    EXPECT_EQ(Comm::DefaultWholesaleMemberName(), QStringLiteral("老王"));

    EXPECT_EQ(Comm::DefaultWarehouseSn(), QStringLiteral("100001"));
    exec("UPDATE jxc_ckxx SET ck_default = CASE WHEN ck_sn = '100002' THEN 1 ELSE 0 END");
    EXPECT_EQ(Comm::DefaultWarehouseName(), QStringLiteral("二号仓"));
    EXPECT_EQ(Comm::DefaultStaffName(), QStringLiteral("甲"));

    exec("DELETE FROM jxc_ghsxx");
    EXPECT_EQ(Comm::DefaultSupplierSn(), QString());
    // 100001 is the default but forbidden and 100002 is allowed but not the default, so 100003
    // wins. Once no row is the default, the first allowed one, 100002, is taken.
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_default, ghs_forbid) VALUES ('100001', '甲厂', 1, 1), "
        "('100002', '乙厂', 0, 0), ('100003', '丙厂', 1, 0)");
    EXPECT_EQ(Comm::DefaultSupplierName(), QStringLiteral("丙厂"));
    exec("UPDATE jxc_ghsxx SET ghs_default = 0");
    EXPECT_EQ(Comm::DefaultSupplierSn(), QStringLiteral("100002"));

    EXPECT_TRUE(Comm::RecordExists("jxc_ghsxx", "ghs_name", "where ghs_sn = ?", {QStringLiteral("100002")}));
    // RecordExists looks at the content of the field: a row with an empty ghs_name counts as
    // missing, just like 999, which has no row.
    exec("UPDATE jxc_ghsxx SET ghs_name = '' WHERE ghs_sn = '100002'");
    EXPECT_FALSE(Comm::RecordExists("jxc_ghsxx", "ghs_name", "where ghs_sn = ?", {QStringLiteral("100002")}));
    EXPECT_FALSE(Comm::RecordExists("jxc_ghsxx", "ghs_name", "where ghs_sn = ?", {QStringLiteral("999")}));
}

TEST_F(CombosTest, SharedListsOpenInTheChosenOrderWithTheRestriction) {
    exec("DELETE FROM jxc_ghsxx");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid, ck_sn) VALUES ('100001', '甲厂', 0, '-1'), "
        "('100002', '乙厂', 0, '100002'), ('100003', '丙厂', 0, '100001'), ('100004', '停用厂', 1, '-1')");
    const auto names = [](SqlRowModel* m) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, "ghs_name");
        return out;
    };
    Comm::ReopenSuppliers();
    EXPECT_EQ(names(Comm::Q_Ghsxx()), (QStringList{"甲厂", "乙厂", "丙厂"}));
    // "1" lists the last inserted supplier first and "0" keeps insertion order. 停用厂 has ghs_forbid
    // 1 and appears in neither.
    Comm::OpenSupplierList("1");
    EXPECT_EQ(names(Comm::Q_Ghsxx()), (QStringList{"丙厂", "乙厂", "甲厂"}));
    Comm::adminSn = "100002";
    Comm::roleSn = "100002";
    Comm::csShtc = "1";
    // The restricted operator gets suppliers with ck_sn -1 or 100002, but not 丙厂 of warehouse
    // 100001.
    Comm::OpenSupplierList("0");
    EXPECT_EQ(names(Comm::Q_Ghsxx()), (QStringList{"甲厂", "乙厂"}));
    Comm::ReopenSuppliers();  // an open list stays as it is
    EXPECT_EQ(Comm::Q_Ghsxx()->rowCount(), 2);

    exec("INSERT INTO jxc_khtype (kt_sn, kt_name) VALUES ('100009', '批发客户')");
    exec(
        "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_forbid, ck_sn, kt_sn) VALUES ('900001', '客一', 0, '-1', "
        "'100009')");
    Comm::OpenCustomerList("1");
    // The customer table was not emptied, so the row is found by number. The assertion ends the
    // test before text() is given a row that does not exist.
    const int row = Comm::Q_Khxx()->findRow("kh_sn", "900001");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Comm::Q_Khxx()->text(row, "ktname"), QStringLiteral("批发客户"));
}

TEST_F(CombosTest, SettlementComboByKind) {
    QComboBox box;
    // This old item must be gone after the first fill, or it would turn up in the compared texts.
    box.addItem(QStringLiteral("旧"));
    struct Case {
        const char* kind;
        QStringList texts;
    } cases[] = {{"cg", {"按实付款结算", "余款记入应付帐"}},
                 {"xs", {"按实付款结算", "余款记入应收帐"}},
                 {"pd", {"按实付款结算"}}};
    for (const Case& c : cases) {
        Comm::FillSettlementCombo(&box, QString::fromLatin1(c.kind));
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
        EXPECT_EQ(texts, c.texts) << c.kind;
        EXPECT_EQ(KeyedCombo::key(&box, 0), "1");
        // pd offers a single choice, so key 2 is checked for cg and xs only.
        if (box.count() > 1) {
            EXPECT_EQ(KeyedCombo::key(&box, 1), "2");
        }
    }
}

}  // namespace
