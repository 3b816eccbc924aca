#include <gtest/gtest.h>

#include "core/CommArgs.h"
#include "core/CommRegisters.h"
#include "finance/Finance.h"
#include "finance/Wxcx.h"
#include "finance/Yfkdj.h"
#include "finance/Yfkdj_Sele.h"
#include "finance/Yfkfk.h"
#include "finance/Yfkfk_Sele.h"
#include "finance/Yskdj.h"
#include "finance/Yskdj_Sele.h"
#include "finance/Ysksk.h"
#include "finance/Ysksk_Sele.h"
#include "tests/finance/WxcxFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The finance windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class FinancePicturesTest : public WxcxFixture {};

// A companion dialog as "增加" opens it for the party of the slot.
std::function<QWidget*()> adding(QWidget* (*dialog)(), QString& slot, const char* party) {
    return [dialog, &slot, party] {
        slot = QString::fromLatin1(party);
        Comm::argMode = QStringLiteral("add");
        return dialog();
    };
}

TEST_F(FinancePicturesTest, EveryWindowOpens) {
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_dqrq) VALUES "
        "('200001', '8801', '张三', '100002', '100001', '')");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) VALUES "
        "('300001', '华联商贸有限公司', 'HL', 0, '-1')");
    Comm::RegistrationInput in;
    in.date = QStringLiteral("2030-01-15");
    in.staffSn = QStringLiteral("100001");
    in.account = QStringLiteral("现金");
    in.note = QStringLiteral("上月货款");
    for (const Comm::RegisterKind* k :
         {&Comm::ReceivableKind(), &Comm::PayableKind(), &Comm::CollectionKind(), &Comm::PaymentKind()}) {
        in.party = k->memberParty() ? QStringLiteral("200001") : QStringLiteral("300001");
        in.amount = 1280.5;
        in.writeOff = k->money ? 0.5 : 0;
        const QString first = Comm::AddRegistration(*k, in);
        Comm::AuditRegistration(first);
        in.amount = 66;
        Comm::AddRegistration(*k, in);
    }
    TakePictures({
        {"TF_Wxcx", [] { return F_Wxcx(); }},
        {"TF_Yskdj", [] { return F_Yskdj(); }},
        {"TF_Yfkdj", [] { return F_Yfkdj(); }},
        {"TF_Ysksk", [] { return F_Ysksk(); }},
        {"TF_Yfkfk", [] { return F_Yfkfk(); }},
        {"TF_Yskdj_Sele",
         adding([] { return static_cast<QWidget*>(F_Yskdj_Sele()); }, Comm::argKhSn, "200001")},
        {"TF_Yfkdj_Sele",
         adding([] { return static_cast<QWidget*>(F_Yfkdj_Sele()); }, Comm::argGhsSn, "300001")},
        {"TF_Ysksk_Sele",
         adding([] { return static_cast<QWidget*>(F_Ysksk_Sele()); }, Comm::argKhSn, "200001")},
        {"TF_Yfkfk_Sele",
         adding([] { return static_cast<QWidget*>(F_Yfkfk_Sele()); }, Comm::argGhsSn, "300001")},
    });
}

}  // namespace
