#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "kit/dialogs/PosPrinSet.h"
#include "kit/report/PosReceipt.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class PosPrinSetTest : public KitFixture {
protected:
    // Opens the dialog and lets `body` work in it as a person.
    void open(const std::function<void(Person&, TF_PosPrinSet&)>& body) {
        ui->modal("TF_PosPrinSet", [&](QDialog& d) {
            Person p(&d);
            body(p, static_cast<TF_PosPrinSet&>(d));
            return d.result();
        });
        Modal::Show(*F_PosPrinSet());
        EXPECT_TRUE(ui->finished());
    }
};

TEST_F(PosPrinSetTest, SaveReplacesTheRowWithWhatIsShown) {
    // Two rows (a database written elsewhere): the save leaves exactly one.
    exec("INSERT INTO jxc_posprint (pp_bt1, pp_kd, pp_khs, pp_fs, pp_dyj) VALUES ('旧', 1, '3', '2', 0)");
    open([&](Person& p, TF_PosPrinSet& w) {
        EXPECT_EQ(p.shown("tbt2"), "欢迎惠顾");
        EXPECT_TRUE(w.chkBzxx->isChecked());
        EXPECT_EQ(p.shown("comKd"), "80mm");
        p.type("tbt1", "  东城店  ");
        p.type("tjz2", "谢谢惠顾");
        p.choose("comKd", "58mm");
        p.type("tfs", "3");
        p.click("chkZjdy");
        w.tkhs->clear();  // a hidden field left empty stores 5
        ui->enter("保存成功！");
        p.press(Qt::Key_F5);
    });
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_posprint");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "pp_bt1"), "东城店");
    EXPECT_EQ(r.text(0, "pp_bt2"), "欢迎惠顾");
    EXPECT_EQ(r.text(0, "pp_jz2"), "谢谢惠顾");
    EXPECT_EQ(r.integer(0, "pp_kd"), 0);
    EXPECT_EQ(r.text(0, "pp_fs"), "3");
    EXPECT_EQ(r.integer(0, "pp_zjdy"), 1);
    EXPECT_EQ(r.integer(0, "pp_bzxx"), 1);
    EXPECT_EQ(r.text(0, "pp_khs"), "5");
}

TEST_F(PosPrinSetTest, WithoutARowTheFieldsKeepWhatTheyShowedAndEscSavesNothing) {
    open([&](Person& p, TF_PosPrinSet&) {
        p.choose("comKd", "58mm");
        ui->enter();
        p.press(Qt::Key_F5);
    });
    exec("DELETE FROM jxc_posprint");
    open([&](Person& p, TF_PosPrinSet&) {
        EXPECT_EQ(p.shown("comKd"), "58mm");
        EXPECT_EQ(p.shown("tbt2"), "欢迎惠顾");
        p.type("tbt2", "不保存");
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posprint"), 0);
    // A save from an empty table brings the one row back.
    open([&](Person& p, TF_PosPrinSet&) {
        ui->enter();
        p.press(Qt::Key_F5);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posprint"), 1);
}

TEST_F(PosPrinSetTest, AnEmptyWidthIsTheWidePaperEverywhere) {
    // A new database's row is written wide; a row without a width (as databases made earlier hold it)
    // prints wide, shows wide and stays wide when saved unchanged.
    EXPECT_EQ(text("SELECT pp_kd FROM jxc_posprint"), "1");
    exec("UPDATE jxc_posprint SET pp_kd = NULL");
    EXPECT_FALSE(PosReceipt::LoadSettings().narrow);
    EXPECT_EQ(PosReceipt::TemplateName(PosReceipt::LoadSettings()), "posxp.fr3");
    open([&](Person& p, TF_PosPrinSet&) {
        EXPECT_EQ(p.shown("comKd"), "80mm");
        ui->enter("保存成功！");
        p.press(Qt::Key_F5);
    });
    EXPECT_EQ(text("SELECT pp_kd FROM jxc_posprint"), "1");
    EXPECT_FALSE(PosReceipt::LoadSettings().narrow);
}

}  // namespace
