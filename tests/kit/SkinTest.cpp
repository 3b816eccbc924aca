/*
 * Checks that skins resolve to style sheets, that the sheets make locked fields recognisable, and
 * that the skin dialog separates previewing from storing. Skin names map to sheets, and several
 * names may share one. Applying a skin changes the style of the whole application, while the
 * operator's choice is kept in the jxc_skin table, so the dialog test compares both.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/database/DBO.h"
#include "core/state/CommState.h"
#include "kit/dialogs/Skin.h"
#include "platform/Modal.h"
#include "platform/Skins.h"
#include "tests/support/DbFixture.h"

namespace {

class SkinTest : public DbFixture {
protected:
    // The choice is stored by operator name, so the login has to follow the database setup and
    // precede any use of the dialog.
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
    }
    static QString stored() {
        return DBO::QueryValue(QStringLiteral("SELECT skin_name FROM jxc_skin WHERE a_name = 'admin'"));
    }
    static int rows() { return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_skin")).toInt(); }
};

TEST_F(SkinTest, EveryOfferedNameHasASheetAndUnknownNamesFallBack) {
    EXPECT_EQ(Skins::Names().size(), 50);
    for (const QString& name : Skins::Names())
        EXPECT_FALSE(Skins::StyleSheet(name).isEmpty()) << name.toStdString();
    EXPECT_EQ(Skins::SheetOf(QStringLiteral("NoSuchSkin")), Skins::SheetOf(Skins::kDefaultSkin));
    EXPECT_NE(Skins::SheetOf(QStringLiteral("Black")), Skins::SheetOf(Skins::kDefaultSkin));
    // A shop's own copy in the program home wins.
    QDir().mkpath(home() + QStringLiteral("/skinfiles"));
    // The file is named after the sheet that Black maps to, not after the skin itself.
    QFile own(home() + QStringLiteral("/skinfiles/") + Skins::SheetOf(QStringLiteral("Black")) +
              QStringLiteral(".qss"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("QWidget { color: red; }");
    own.close();
    // Black's sheet was already read in the loop above, so this also shows that a file added later
    // is picked up by the next call.
    EXPECT_EQ(Skins::StyleSheet(QStringLiteral("Black")), QStringLiteral("QWidget { color: red; }"));
}

TEST_F(SkinTest, EverySheetDrawsShownOnlyAndSwitchedOffFieldsApart) {
    QSet<QString> sheets;
    for (const QString& name : Skins::Names()) {
        // Names sharing a sheet would only repeat the same drawing, so each sheet is tested once,
        // under the first name that uses it.
        if (sheets.contains(Skins::SheetOf(name))) continue;
        sheets.insert(Skins::SheetOf(name));
        SCOPED_TRACE(name.toStdString());
        Skins::Apply(name);
        QWidget form;
        auto* box = new QVBoxLayout(&form);
        auto* open = new QLineEdit(&form);
        auto* shown = new QLineEdit(&form);
        shown->setReadOnly(true);
        auto* off = new QLineEdit(&form);
        off->setEnabled(false);
        auto* date = new QDateEdit(&form);
        date->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{open, shown, off, date}) box->addWidget(w);
        form.resize(200, 140);
        // Applies the style sheet to the form without showing it, before the fields are grabbed.
        form.ensurePolished();
        // The ground inside the border, left of any text.
        const auto ground = [](QWidget* w) { return w->grab().toImage().pixelColor(3, w->height() / 2); };
        EXPECT_NE(ground(shown), ground(open));
        EXPECT_NE(ground(off), ground(open));
        EXPECT_NE(ground(date), ground(open));
    }
    // The style belongs to the application and would carry over into later tests.
    Skins::Reset();
}

TEST_F(SkinTest, ThePreviewIsStoredOnlyByTheButton) {
    TF_Skin* skin = F_Skin();
    // An operator without a row gets the default one on the first opening.
    ui->modal(QStringLiteral("F_Skin"), [&](QDialog&) {
        EXPECT_EQ(skin->comSkin->currentText(), Skins::kDefaultSkin);
        skin->comSkin->setCurrentText(QStringLiteral("Coffee"));
        EXPECT_EQ(Skins::Current(), QStringLiteral("Coffee"));
        skin->reject();  // the close box: the preview stays, nothing is stored
        return skin->result();
    });
    Modal::Show(*skin);
    // The row holds the default skin although Coffee is on screen: choosing in the box changes the
    // display only.
    EXPECT_EQ(stored(), Skins::kDefaultSkin);
    EXPECT_EQ(qApp->styleSheet(), Skins::StyleSheet(QStringLiteral("Coffee")));

    ui->modal(QStringLiteral("F_Skin"), [&](QDialog&) {
        skin->comSkin->setCurrentText(QStringLiteral("Office2007Green"));
        skin->btnOK->click();
        return skin->result();
    });
    Modal::Show(*skin);
    EXPECT_EQ(stored(), QStringLiteral("Office2007Green"));
    // Storing a second time updates the operator's row and adds none.
    EXPECT_EQ(rows(), 1);
    skin->setAdminSkin();
    EXPECT_EQ(Skins::Current(), QStringLiteral("Office2007Green"));
}

}  // namespace
