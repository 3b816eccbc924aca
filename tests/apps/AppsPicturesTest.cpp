#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "kit/dialogs/Login.h"
#include "startup/Loading.h"
#include "terminal/PosMainForm.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The start-up's splash and the terminal's main window; with VELMORA_SHOTS=DIR each leaves
// DIR/<name>.png. A new window of the start-up or the terminal gets its picture by a row below.
class AppsPicturesTest : public KitFixture {};

TEST_F(AppsPicturesTest, EveryWindowOpens) {
    const std::vector<WindowPicture> pictures = {
        {"TF_Loading", [] { return Owned(new TF_Loading); }},
        // The till after the cashier's login.
        {"TF_PosMainForm",
         [this] {
             ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
                 static_cast<TF_Login&>(d).btnOK->click();
                 return d.result();
             });
             auto* till = new TF_PosMainForm;
             till->openAfterLogin();  // the start-up's way: the login, then the window
             return Owned(till);
         },
         false},
    };
    TakePictures(pictures);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
