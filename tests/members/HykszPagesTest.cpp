// The points rules, special and gift goods and the gift query of the member card settings, driven as a
// person does and read back from the database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <memory>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "kit/ClassPanel.h"
#include "kit/GoodsClassTree.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "members/Hyksz.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class HykszPagesTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2030, 1, 26), QTime(9, 0)));
        // Class 01 with its subclass 0101; one goods of each, a disabled one and one already marked.
        exec(
            "INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_key, gc_cid) VALUES "
            "('01', '饮料', 'YL', 1, 901, 901), ('0101', '果汁', 'GZ', 901, 902, 902)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, g_jy, g_kc, g_tssp, g_tsjf, g_iszp, g_zpjf, "
            "g_zpck) VALUES ('A1', '可乐', 'KL', '01', 0, 5, 0, 0, 0, 0, ''), "
            "('A2', '雪碧', 'XB', '01', 0, 0, 1, 7, 0, 0, ''), ('A3', '旧汽水', 'JQS', '01', 1, 0, 0, 0, 0, "
            "0, ''), "
            "('B1', '橙汁', 'CZ', '0101', 0, 0, 0, 0, 0, 0, '')");
        ui = std::make_unique<UiScript>();
        w = F_Hyksz();
        w->FormActivate();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    void dialog(const QString& name, const std::function<void(Person&)>& fill, Qt::Key key = Qt::Key_F5) {
        ui->modal(name, [fill, key](QDialog& d) {
            Person p(&d);
            fill(p);
            p.press(key);
            return d.result();
        });
    }
    static QString rule(const char* column) {
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT %1 AS v FROM jxc_jfsz").arg(QLatin1String(column)));
        return r.value(0, "v").isNull() ? QStringLiteral("NULL") : r.text(0, "v");
    }
    static QString marks(const char* sn) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_tssp, g_tsjf, g_iszp, g_zpjf, g_zpck FROM jxc_goods WHERE g_sn = ?"),
            {QLatin1String(sn)});
        return QStringList{r.text(0, "g_tssp"), QString::number(r.num(0, "g_tsjf")), r.text(0, "g_iszp"),
                           QString::number(r.num(0, "g_zpjf")), r.text(0, "g_zpck")}
            .join(QLatin1Char('|'));
    }
    // Selects the row of `sn` in a grid as a click does.
    static void pick(DataGrid* grid, const char* sn) {
        grid->locate(QStringLiteral("g_sn"), QLatin1String(sn));
    }
    std::unique_ptr<UiScript> ui;
    TF_Hyksz* w = nullptr;
};

TEST_F(HykszPagesTest, PointsRulesAreSavedAsTheRulesSayAndTakeEffectAtOnce) {
    struct Case {
        const char* multiplier;
        int memberDay;  // index of "会员日选项"
        const char *from, *to, *factor;
        // Stored: jf_dbrq1, jf_hyr, jf_hyrmy1, jf_hyrmy2, jf_hyr1, jf_hyrzk; and the member-day mark.
        const char *dbrq1, *hyr, *my1, *my2, *hyr1, *zk, *isDay;
    } cases[] = {
        {"0", 1, "25", "05", "1", "NULL", "0", "", "", "", "0", ""},
        {"2", 1, "25", "05", "0", "2030-02-01", "0", "", "", "", "0", ""},
        {"3", 1, "25", "05", "1.2", "2030-02-01", "0", "", "", "", "0", ""},
        // Kept as chosen; the 26th does not lie between "25" and "05" as texts.
        {"0", 1, "25", "05", "0.8", "NULL", "1", "25", "05", "", "0.8", ""},
        {"0", 1, "21", "28", "0.5", "NULL", "1", "21", "28", "", "0.5", "1"},
        {"0", 2, "01", "01", "0.9", "NULL", "2", "", "", "2030-01-20", "0.9", "1"},
    };
    Person p(w);
    w->cxPage->setCurrentIndex(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(c.multiplier).arg(c.memberDay).arg(c.factor).toStdString());
        p.type("tdbjf", QLatin1String(c.multiplier));
        // The multiplier period upside down: stored as chosen.
        p.type(w->tdbrq1, "2030-02-01");
        p.type(w->tdbrq2, "2030-01-01");
        p.choose("comHyr", w->comHyr->itemText(c.memberDay));
        p.choose("comHyrmy1", QLatin1String(c.from));
        p.choose("comHyrmy2", QLatin1String(c.to));
        p.type(w->thyr1, "2030-01-20");
        p.type(w->thyr2, "2030-01-30");
        p.type("thyrzk", QLatin1String(c.factor));
        p.type("tmfje", "10");
        ui->info(QStringLiteral("保存成功！"));
        p.click("btnSave1");
        EXPECT_EQ(rule("jf_dbrq1"), QLatin1String(c.dbrq1));
        EXPECT_EQ(rule("jf_dbrq2"), c.dbrq1 == QLatin1String("NULL") ? "NULL" : "2030-01-01");
        EXPECT_EQ(rule("jf_hyr"), QLatin1String(c.hyr));
        EXPECT_EQ(rule("jf_hyrmy1"), QLatin1String(c.my1));
        EXPECT_EQ(rule("jf_hyrmy2"), QLatin1String(c.my2));
        EXPECT_EQ(rule("jf_hyr1"), QLatin1String(c.hyr1));
        EXPECT_EQ(num("SELECT jf_hyrzk FROM jxc_jfsz"), QString::fromLatin1(c.zk).toDouble());
        EXPECT_EQ(num("SELECT jf_mfje FROM jxc_jfsz"), 10);
        // Reloaded at once: the next posting sees the new rules.
        EXPECT_EQ(Comm::isMemberDay, QLatin1String(c.isDay));
        EXPECT_EQ(Comm::jfMfje.toDouble(), 10);
    }
    EXPECT_TRUE(ui->finished());
}

TEST_F(HykszPagesTest, ThePageShowsTheStoredRowOnEveryVisit) {
    exec(
        "UPDATE jxc_jfsz SET jf_hyr = 1, jf_hyrmy1 = '21', jf_hyrmy2 = '31', jf_hyrzk = 0.5, jf_srjflx = 1, "
        "jf_srjfts = 3, jf_dbjf = 2, jf_dbrq1 = 'kein Datum', jf_dbrq2 = '2030-03-04'");
    Person p(w);
    w->cxPage->setCurrentIndex(1);
    EXPECT_EQ(w->comHyrmy1->currentText(), QStringLiteral("21"));
    EXPECT_EQ(w->comHyrmy2->currentText(), QStringLiteral("31"));
    EXPECT_EQ(w->tdbrq1->date(), QDate(2030, 1, 26));  // not a date: today
    EXPECT_EQ(w->tdbrq2->date(), QDate(2030, 3, 4));
    EXPECT_TRUE(w->tsrjfts->isEnabled());
    // "当天" disables the days, whose number is still saved.
    p.choose("comSrjflx", QStringLiteral("当天"));
    EXPECT_FALSE(w->tsrjfts->isEnabled());
    p.type("tjsrjl", "15");
    ui->info(QStringLiteral("保存成功！"));
    p.click("btnSave1");
    EXPECT_EQ(rule("jf_srjflx") + rule("jf_srjfts") + rule("jf_jsrjl"), QStringLiteral("0315"));
    EXPECT_EQ(rule("jf_hyrmy1"), QStringLiteral("21"));
    // Unsaved changes go when the page is left.
    p.type("tjsrjl", "99");
    w->cxPage->setCurrentIndex(2);
    w->cxPage->setCurrentIndex(1);
    EXPECT_EQ(Person::shown(w->tjsrjl), QStringLiteral("15"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(HykszPagesTest, SpecialGoodsMoveBetweenTheListsSinglyOrByClass) {
    Person p(w);
    w->cxPage->setCurrentIndex(1);
    EXPECT_EQ(w->Q_Goods2->totalRowCount(), 2);  // A1, B1: not the marked nor the disabled one
    EXPECT_EQ(w->Q_Tssp->totalRowCount(), 1);
    // Negative points are refused and nothing is written; 0 points are accepted.
    pick(w->gridGoods2, "A1");
    dialog("TF_Hyksz_Add", [this](Person& d) {
        EXPECT_FALSE(d.find<QCheckBox>("chkClass")->isEnabled());  // no class chosen
        d.type("tjf", "-2");
        ui->info(QStringLiteral("积分不能为负数！"));
        d.press(Qt::Key_F5);
        EXPECT_EQ(marks("A1"), QStringLiteral("0|0|0|0|"));
        d.type("tjf", "0");
    });
    p.click("btnAdd3");
    EXPECT_EQ(marks("A1"), QStringLiteral("1|0|0|0|"));
    EXPECT_EQ(w->Q_Goods2->totalRowCount(), 1);
    EXPECT_EQ(w->Q_Tssp->totalRowCount(), 2);
    // Deleting moves it back with 0 points; "no" keeps it.
    pick(w->gridTssp, "A2");
    ui->esc(QStringLiteral("您确定要删除该特殊商品信息吗！"));
    p.click("btnDele3");
    EXPECT_EQ(marks("A2"), QStringLiteral("1|7|0|0|"));
    ui->enter(QStringLiteral("您确定要删除该特殊商品信息吗！"));
    p.click("btnDele3");
    EXPECT_EQ(marks("A2"), QStringLiteral("0|0|0|0|"));
    EXPECT_EQ(w->Q_Tssp->totalRowCount(), 1);
    // By class: exactly class 01, the marked and the disabled goods alike, not the subclass.
    pick(w->gridTssp, "A1");
    dialog("TF_Hyksz_Modi", [this](Person& d) {
        EXPECT_EQ(Person::shown(d.find<QWidget>("tjf")), QStringLiteral("0"));
        ui->info(QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择！"));
        d.click("chkClass");
        d.type("tjf", "4");
    });
    p.click("btnModi3");
    for (const char* sn : {"A1", "A2", "A3"}) EXPECT_EQ(marks(sn), QStringLiteral("1|4|0|0|")) << sn;
    EXPECT_EQ(marks("B1"), QStringLiteral("0|0|0|0|"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(HykszPagesTest, GoodsFiltersRunInTheQuery) {
    Person p(w);
    w->cxPage->setCurrentIndex(1);
    p.type("tKey", "kl");
    EXPECT_EQ(w->Q_Goods2->totalRowCount(), 1);
    p.type("tKey", "");
    // The class field: goods whose class contains the chosen one's code (its subclasses too).
    w->classPanel->tree()->reload();
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jy, g_tssp, g_iszp) VALUES ('C1', '面包', '02', 0, 0, "
        "0)");
    w->cxPage->setCurrentIndex(2);
    w->cxPage->setCurrentIndex(1);
    EXPECT_EQ(w->Q_Goods2->totalRowCount(), 3);
    w->classPanel->tree()->reload();
    ASSERT_TRUE(w->classPanel->tree()->findClass(QStringLiteral("饮料")));
    w->tname->setText(w->classPanel->tree()->currentName());
    EXPECT_EQ(w->Q_Goods2->totalRowCount(), 2);  // A1 and B1
    w->cxPage->setCurrentIndex(2);
    p.type("tKey3", "汁");
    EXPECT_EQ(w->Q_Goods3->totalRowCount(), 1);
}

TEST_F(HykszPagesTest, GiftGoodsTakeTheirWarehouse) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号库', '100007,')");
    Person p(w);
    w->cxPage->setCurrentIndex(2);
    pick(w->gridGoods3, "A1");
    dialog("TF_Hyksz_ZpAdd", [](Person& d) {
        EXPECT_EQ(d.find<QComboBox>("comCk")->currentText(), Comm::DefaultWarehouseName());
        d.type("tjf", "30");
    });
    p.click("btnAdd4");
    EXPECT_EQ(marks("A1"), QStringLiteral("0|0|1|30|100001"));
    EXPECT_EQ(w->Q_Zpsp->totalRowCount(), 1);
    // A bound operator sees only his warehouses; the edit dialog shows none for a warehouse not his and
    // refuses to confirm without one.
    Comm::csCgyh = QStringLiteral("1");
    Comm::roleSn = QStringLiteral("100002");
    Comm::adminSn = QStringLiteral("100007");
    pick(w->gridZp, "A1");
    dialog("TF_Hyksz_ZpModi", [this](Person& d) {
        auto* ck = d.find<QComboBox>("comCk");
        EXPECT_EQ(ck->count(), 1);
        EXPECT_EQ(ck->currentIndex(), -1);
        ui->info(QStringLiteral("请选择出货仓库！"));
        d.press(Qt::Key_F5);
        d.choose("comCk", QStringLiteral("二号库"));
    });
    p.click("btnModi4");
    EXPECT_EQ(marks("A1"), QStringLiteral("0|0|1|30|100002"));
    pick(w->gridZp, "A1");
    ui->enter(QStringLiteral("您确定要删除该赠品信息吗！"));
    p.click("btnDele4");
    EXPECT_EQ(marks("A1"), QStringLiteral("0|0|0|0|"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(HykszPagesTest, TheGiftQueryListsRedemptionsOfThePeriod) {
    exec("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name) VALUES ('200001', 'K9', '李四')");
    exec(
        "INSERT INTO jxc_hyzp (hy_sn, g_sn, hz_sl, hz_rq, hz_dhjf, a_name) VALUES "
        "('200001', 'A1', 2, '2030-01-03', 20, 'admin'), ('200001', 'B1', 1, '2019-05-01', 8, 'admin')");
    Person p(w);
    w->cxPage->setCurrentIndex(3);
    p.click("btnSearch1");
    EXPECT_EQ(w->Q_Hyzp->totalRowCount(), 1);  // this month
    EXPECT_EQ(w->gridHyzp->footerText(QStringLiteral("hz_dhjf")), QStringLiteral("20"));
    w->period->choose(Period::Preset::AllTime);
    EXPECT_EQ(w->Q_Hyzp->totalRowCount(), 2);
    EXPECT_EQ(w->gridHyzp->value(0, QStringLiteral("hy_name")).toString(), QStringLiteral("李四"));
    p.type("tKey4", "橙'%");  // the refused characters never reach the field
    EXPECT_EQ(Person::shown(w->tKey4), QStringLiteral("橙"));
    p.click("btnSearch1");
    EXPECT_EQ(w->Q_Hyzp->totalRowCount(), 1);
}

}  // namespace
