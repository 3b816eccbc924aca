/*
 * Shows the about window and checks that its link label carries both the maker's address and the
 * readme file. A click on the picture must hide the window and end it as accepted, which
 * Modal::Show passes back to the caller.
 */
#include <QLabel>
#include <QTest>

#include "core/schema/Para.h"
#include "mainwin/About.h"
#include "platform/Modal.h"
#include "tests/support/DbFixture.h"

namespace {

class AboutTest : public StateFixture {};

TEST_F(AboutTest, ShowsTheMakersAddressAndClosesOnAClickOnThePicture) {
    TF_About* about = F_About();
    ui->modal(QStringLiteral("F_About"), [&](QDialog&) {
        about->show();
        EXPECT_TRUE(about->homeUrl->text().contains(Para::makerUrl));
        EXPECT_TRUE(about->homeUrl->text().contains(QStringLiteral("readme.htm")));
        QTest::mouseClick(about->Image1, Qt::LeftButton);
        EXPECT_FALSE(about->isVisible());
        return about->result();
    });
    EXPECT_EQ(Modal::Show(*about), QDialog::Accepted);
}

}  // namespace
