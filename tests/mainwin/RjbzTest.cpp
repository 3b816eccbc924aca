/*
 * Tests the help window and the main window's F1 key with a handler that records the addresses
 * meant for the desktop. The help page is a small readme.htm written by the fixture, so the text
 * expected in the browser is known. The handler's return value steers F1: true leaves the page to
 * the desktop, false makes the main window open its own help window.
 */
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "core/schema/Para.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "mainwin/MainForm.h"
#include "mainwin/Rjbz.h"
#include "platform/FormBase.h"
#include "platform/Shell.h"
#include "tests/kit/KitFixture.h"

namespace {

// The desktop replaced: every address handed to it is recorded.
class RjbzTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Shell::setHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Written under home() after the base SetUp(). The file closes when it goes out of scope,
        // so its text is on disk before a test reads it.
        QFile page(home() + QStringLiteral("/readme.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(
            QStringLiteral("<html><body><p>帮助正文</p><a href=\"https://example.invalid/more\">更多</a>"
                           "</body></html>")
                .toUtf8());
    }
    // The handler captures this and an opener may refer to a test's local window, so both are
    // dropped before the next test.
    void TearDown() override {
        Shell::setHandler(nullptr);
        Openers::Clear();
        KitFixture::TearDown();
    }
    QList<QUrl> opened;
};

TEST_F(RjbzTest, HubShowsTheHelpPageAndItsButtons) {
    TF_Rjbz w;
    w.FormActivate();
    // Hidden as delivered; the guide shows once its window exists.
    const struct {
        QToolButton* button;
        bool hidden;
    } buttons[] = {{w.btn_Jszc, false}, {w.btn_Mryt, false}, {w.btn_About, false}, {w.btn_Exit1, false},
                   {w.btn_Guide, true}, {w.btn_Help, true},  {w.btn_Sjtx, true}};
    // isHidden() reads the button's own flag and works although the window is never shown.
    for (const auto& b : buttons)
        EXPECT_EQ(b.button->isHidden(), b.hidden) << b.button->objectName().toStdString();
    FormBase guide;
    guide.setObjectName(QStringLiteral("F_Guide"));
    Openers::Register(WindowNames::TF_Guide, [&guide] { return static_cast<QWidget*>(&guide); });
    // The guide button is decided at activation, so registering the opener takes effect only with
    // this second call.
    w.FormActivate();
    EXPECT_FALSE(w.btn_Guide->isHidden());
    ui->modal(QStringLiteral("F_Guide"), [](QDialog&) { return int(QDialog::Rejected); });
    w.btn_Guide->click();

    EXPECT_EQ(w.cxPage->currentIndex(), 0);
    EXPECT_FALSE(w.cxPage->isTabVisible(1));
    EXPECT_EQ(w.Web1->source(), TF_Rjbz::HelpPage());
    EXPECT_TRUE(w.Web1->toPlainText().contains(QStringLiteral("帮助正文")));

    // Support and links go to the desktop's browser.
    w.btn_Jszc->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.last(), QUrl(Para::makerUrl));
    // Emits the signal directly, which tests the link handling without having to hit the link's
    // place on the page.
    emit w.Web1->anchorClicked(QUrl(QStringLiteral("https://example.invalid/more")));
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("https://example.invalid/more")));

    // The hidden help button's page, and the activation that hides it again.
    w.btn_HelpClick();
    EXPECT_TRUE(w.cxPage->isTabVisible(1));
    EXPECT_EQ(w.cxPage->currentIndex(), 1);
    w.FormActivate();
    EXPECT_FALSE(w.cxPage->isTabVisible(1));

    // Queued in the order in which the three calls below open them.
    for (const char* name : {"F_Mryt", "F_About", "F_Sjtx"})
        ui->modal(QString::fromLatin1(name), [](QDialog&) { return int(QDialog::Rejected); });
    w.btn_Mryt->click();
    w.btn_About->click();
    w.btn_SjtxClick();
    EXPECT_TRUE(ui->finished());
}

TEST_F(RjbzTest, F1OfTheMainWindowOpensTheSameHelpPage) {
    TF_MainForm main;
    QTest::keyClick(&main, Qt::Key_F1);
    // Exactly one address and no scripted dialog: with the desktop accepting the page, F1 opens no
    // window of its own.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), TF_Rjbz::HelpPage());
    ui->modal(QStringLiteral("F_Rjbz"), [](QDialog& d) {
        EXPECT_EQ(static_cast<TF_Rjbz&>(d).Web1->source(), TF_Rjbz::HelpPage());
        return int(QDialog::Rejected);
    });
    main.clickControl(QStringLiteral("btn_Rjbz"));
    EXPECT_TRUE(ui->finished());
}

TEST_F(RjbzTest, F1ShowsTheBuiltInHelpPageWhenNoProgramOpensTheFile) {
    // Replaces the fixture's handler with one that still records but reports failure, as when no
    // program is set for the file.
    Shell::setHandler([this](const QUrl& url) {
        opened << url;
        return false;
    });
    TF_MainForm main;
    ui->modal(QStringLiteral("F_Rjbz"), [](QDialog& d) {
        EXPECT_EQ(static_cast<TF_Rjbz&>(d).Web1->source(), TF_Rjbz::HelpPage());
        EXPECT_TRUE(static_cast<TF_Rjbz&>(d).Web1->toPlainText().contains(QStringLiteral("帮助正文")));
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&main, Qt::Key_F1);
    EXPECT_TRUE(ui->finished());
    // The desktop was asked once before the fallback, and the fallback did not ask it again.
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
