#include <gtest/gtest.h>

#include <QTabWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "sales/ModiDateXs.h"
#include "sales/SpxsSele.h"
#include "sales/Spxs_Add.h"
#include "tests/sales/SalesLineFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The sales picker, line editor and date change on a few rows; with VELMORA_SHOTS=DIR each leaves
// DIR/<name>.png.
class SalesLinePicturesTest : public SalesLineFixture {};

TEST_F(SalesLinePicturesTest, EveryLineEntryDialogOpens) {
    Comm::csHs = "1";
    Comm::csLsj = "1";
    Comm::csKp = "1";
    Comm::csActivate = "1";
    sale("XS24030110001", "200001", "100001", 1, {"G1", "G5"}, 16.5);
    sale("XS24030410001", "200001", "100001", 0, {"G1", "G2"}, 18, QStringLiteral("2024-03-04 10:20:00"));
    exec(
        "INSERT INTO jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, kb_note) VALUES "
        "('G1', 17, '200001', '2024-02-20', '100001', '老客户价'), ('G1', 16.8, '200001', '2024-03-01', "
        "'100001', '')");
    TF_DocDemo* window = w.get();
    const std::vector<WindowPicture> pictures = {
        // The picker over the entry tab, with two goods picked, one of them at a discount.
        {"TF_Spxs_Add",
         [window] {
             Comm::argDocKind = QStringLiteral("spxs");
             TF_Spxs_Add* picker = F_Spxs_Add();
             picker->setWindow(window);
             picker->FormActivate();
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_tax, ts_taxdj, "
                                "ts_dzl, ts_je, ts_zje, "
                                "ts_taxje) VALUES ('G1', 'li', 18, 2, 0, 18, 1, 36, 36, 0), "
                                "('G5', 'li', 12, 3, 0, 12, 0.9, 32.4, 32.4, 0)"));
             picker->openBasket();
             return picker;
         },
         false},
        // The line editor on a new pick, with the member's history and quotes.
        {"TF_Spxs_Sele",
         [window] {
             F_Spxs_Sele()->setSource(window);
             Comm::argMode = QStringLiteral("spxs_add");
             Comm::argGoodsSn = QStringLiteral("G1");
             Comm::argDocKind = QStringLiteral("spxs");
             return F_Spxs_Sele();
         }},
        {"TF_Spxs_Sele_history",
         [] {
             F_Spxs_Sele()->pageControl->setCurrentIndex(0);
             return F_Spxs_Sele();
         },
         false},
        // The date change of the pending sale under the cursor.
        {"TF_ModiDateXs",
         [window] {
             window->pageControl->setCurrentIndex(1);
             window->btnSearch2Click();
             F_ModiDateXs()->setSource(window);
             return F_ModiDateXs();
         }},
    };
    TakePictures(pictures);
}

}  // namespace
