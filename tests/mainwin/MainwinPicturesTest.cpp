#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "core/database/DBO.h"
#include "kit/Openers.h"
#include "kit/dialogs/Login.h"
#include "mainwin/About.h"
#include "mainwin/Guide.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainMenu.h"
#include "mainwin/Rjbz.h"
#include "mainwin/Xtwh.h"
#include "platform/AppPaths.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The shell's windows with every folder's windows registered, as the program starts them; with
// VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window of this folder gets its picture by a
// row in the table below.
class MainwinPicturesTest : public KitFixture {};

// The guide at a later step.
class GuideAtStep : public TF_Guide {
public:
    explicit GuideAtStep(int step) : m_step(step) {}
    void FormActivate() override {
        TF_Guide::FormActivate();
        showStep(m_step);
        if (m_step == 2) setCompanyVaue();
    }

private:
    int m_step;
};

TEST_F(MainwinPicturesTest, EveryWindowOpens) {
    AppPaths::installShipped(QStringLiteral(":/help"), QString());
    // The start timer may fire while a loaded machine paints: it must find nothing to open.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_mryt = '0', t_sjtx = '1'"));
    prepareRegistry();
    MainMenu::RegisterOpeners(MainMenu::Table());
    const std::vector<WindowPicture> pictures = {
        // The main window after the administrator's login, on the panel it opens with.
        {"TF_MainForm",
         [this] {
             auto* w = static_cast<TF_MainForm*>(Owned(new TF_MainForm));
             ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
                 static_cast<TF_Login&>(d).btnOK->click();
                 return d.result();
             });
             w->openAfterLogin();  // the start-up's way: the login, then the window
             w->setWindowState(Qt::WindowNoState);
             w->resize(1280, 720);  // a 1280×720 working area
             return static_cast<QWidget*>(w);
         },
         false},
        {"TF_About", [] { return F_About(); }},
        {"TF_Xtwh", [] { return Owned(new TF_Xtwh); }},
        {"TF_Rjbz", [] { return Owned(new TF_Rjbz); }},
        {"TF_Guide", [] { return Owned(new TF_Guide); }},
        {"TF_Guide_step2", [] { return Owned(new GuideAtStep(2)); }},
        {"TF_Guide_step3", [] { return Owned(new GuideAtStep(3)); }},
        {"TF_Guide_step4", [] { return Owned(new GuideAtStep(4)); }},
        {"TF_Guide_step5", [] { return Owned(new GuideAtStep(5)); }},
    };
    TakePictures(pictures);
    EXPECT_TRUE(ui->finished());
    Openers::Clear();
}

}  // namespace
