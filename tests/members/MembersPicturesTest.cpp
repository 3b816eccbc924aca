#include <gtest/gtest.h>

#include <QTabWidget>

#include "core/CommClock.h"
#include "members/Hygl.h"
#include "members/Hygl_Gjcx.h"
#include "members/Hygl_Mobile.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The member windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window
// of this folder gets its picture by a row in the table below.
class MembersPicturesTest : public KitFixture {};

TEST_F(MembersPicturesTest, EveryWindowOpens) {
    Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf, "
        "hy_zjf, "
        "hy_zhje, hy_zje, hy_jrrq, hy_sex, hy_fsn) VALUES "
        "('100002', 'C001', '张三', 'ZS', '13800000001', '100002', '100001', 1, 120, 120, 50, 300, "
        "'2030-01-01', "
        "'男', ''), ('100003', 'C002', '李四', 'LS', '13900000002', '100002', '100001', 0, 30, 30, 0, 80, "
        "'2030-01-05', '女', '100002')");
    exec(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_zt, xf_xj) VALUES "
        "('XF1', '100002', '2030-01-05 09:00:00', 100, 10, '储值卡续费', 100)");
    TF_Hygl* w = F_Hygl();
    const std::vector<WindowPicture> pictures = {
        {"TF_Hygl", [w] { return w; }},
        {"TF_Hygl_topups",
         [w] {
             w->FormActivate();
             w->pageControl->setCurrentIndex(2);
             return w;
         },
         false},
        {"TF_Hygl_tree",
         [w] {
             w->FormActivate();
             w->pageControl->setCurrentIndex(3);
             return w;
         },
         false},
        {"TF_Hygl_Gjcx", [] { return F_Hygl_Gjcx(); }},
        {"TF_Hygl_Mobile", [] { return F_Hygl_Mobile(); }},
    };
    TakePictures(pictures);
}

}  // namespace
