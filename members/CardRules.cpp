/*
 * Checks and stores member levels, discount modes and top-up gift rules in jxc_hyfl, jxc_hyyh and
 * jxc_hyczzs. The functions named for a refusal return its text, empty when there is no objection,
 * and the writing functions turn such a text into a thrown Comm::Refusal through refuseIf. Lookups
 * a write depends on are made after its Transaction is opened, and the commit comes last. Mode and
 * gift rule captions and notes are derived from the input and stored beside the numbers, so they
 * are rebuilt on every save.
 */
#include "members/CardRules.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommNumbering.h"

namespace Members {

namespace {

// The scale of the amount columns: two amounts are the same when they agree to six decimals.
constexpr int kAmountScale = 6;

// Tells whether a row of jxc_hyxx carries sn in the given column. A column name cannot be bound as
// a parameter, so it is put into the SQL text and must be a fixed name from the code, such as
// "hl_sn"; the value itself is bound.
bool held(const char* column, const QString& sn) {
    return !DBO::QueryValue(
                QStringLiteral("SELECT id FROM jxc_hyxx WHERE %1 = ? LIMIT 1").arg(QLatin1String(column)),
                {sn})
                .isEmpty();
}

void refuseIf(const QString& refusal) {
    if (!refusal.isEmpty()) throw Comm::Refusal(refusal);
}

}  // namespace

// The name is trimmed and sanitized before the empty and length tests, so both limits apply to the
// text that is stored. The checks before the transaction need no lookup.
QString SaveLevel(const QString& hlSn, const LevelInput& in) {
    const QString name = Comm::SanitizeInputKeepMath(in.name.trimmed());
    if (name.isEmpty()) throw Comm::Refusal(QStringLiteral("分类名称必须填写！"));
    if (name.size() > 32) throw Comm::Refusal(QStringLiteral("级别名称不能超过32个字符！"));
    if (hlSn == kBuiltInRow) throw Comm::Refusal(QStringLiteral("该会员等级是系统默认，不能修改！"));
    Comm::Transaction t;
    QString sn = hlSn;
    // The order follows the placeholders of both statements below. The number is appended last
    // because hl_sn is the final column of the INSERT and the WHERE value of the UPDATE.
    const DBO::Params values{name, in.discount, in.lowest, in.highest, in.wholesale ? 1 : 0};
    if (sn.isEmpty()) {
        sn = Comm::NextSerial(QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"));
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyfl (hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp, hl_sn) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            DBO::Params(values) << sn);
    } else {
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_hyfl SET hl_name = ?, hl_zk = ?, hl_jfxx = ?, hl_jfsx = ?, "
                           "hl_pfsp = ? WHERE hl_sn = ?"),
            DBO::Params(values) << sn);
    }
    t.commit();
    return sn;
}

QString LevelDeletionRefusal(const QString& hlSn) {
    if (hlSn == kBuiltInRow) return QStringLiteral("该会员等级是系统默认，不能删除！");
    if (held("hl_sn", hlSn)) return QStringLiteral("该等级已存在会员信息，不能删除！");
    return {};
}

void DeleteLevel(const QString& hlSn) {
    Comm::Transaction t;
    // The refusal is evaluated inside the transaction that deletes, so the in-use test and the
    // DELETE belong together.
    refuseIf(LevelDeletionRefusal(hlSn));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyfl WHERE hl_sn = ?"), {hlSn});
    t.commit();
}

QString ModeKindCaption(ModeKind kind) {
    switch (kind) {
        case ModeKind::Deposit:
            return QStringLiteral("存款优惠");
        case ModeKind::ConsumptionToCash:
            return QStringLiteral("消费金额转现金");
        case ModeKind::TopUpGifts:
            return QStringLiteral("充值赠送");
    }
    return {};
}

// The text depends on the kind: a factor of 0.8 gives "实际款=所付存款*0.8", while consumption 100 and
// cash 5 give "累计消费 100 元，转换现金 5 元". Numbers belonging to other kinds are ignored.
QString ModeNote(const ModeInput& in) {
    switch (in.kind) {
        case ModeKind::Deposit:
            return QStringLiteral("实际款=所付存款*") + Comm::NumText(in.factor);
        case ModeKind::ConsumptionToCash:
            return QStringLiteral("累计消费 ") + Comm::NumText(in.consumption) +
                   QStringLiteral(" 元，转换现金 ") + Comm::NumText(in.cash) + QStringLiteral(" 元");
        case ModeKind::TopUpGifts:
            return QStringLiteral("充值赠送金额");
    }
    return {};
}

// Numbers are tested only for the kind that uses them, so a Deposit mode passes with cash 0 but
// not with factor 0.
QString ModeInputRefusal(const ModeInput& in) {
    if (in.name.trimmed().isEmpty()) return QStringLiteral("优惠名称必须填写！");
    if (in.kind == ModeKind::Deposit && in.factor <= 0)
        return QStringLiteral("实际存款=所存金额的系数必须大于0！");
    if (in.kind == ModeKind::ConsumptionToCash && (in.consumption <= 0 || in.cash <= 0))
        return QStringLiteral("累计消费 和 转换现金必须大于0！");
    return {};
}

// The literal 2 is the stored value of ModeKind::TopUpGifts and must stay equal to it.
bool TopUpGiftModeExists() {
    return !DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyyh WHERE hh_zl = 2 LIMIT 1")).isEmpty();
}

namespace {

// Fields that do not belong to the kind are stored as neutral values, whatever the input holds. A
// ConsumptionToCash input with factor 0.8, consumption 100 and cash 5 stores 1, 100 and 5. The
// order matches the INSERT and the UPDATE, and both callers append hh_sn as the last value.
DBO::Params modeValues(const QString& name, const ModeInput& in) {
    const bool deposit = in.kind == ModeKind::Deposit;
    const bool toCash = in.kind == ModeKind::ConsumptionToCash;
    return {name,
            static_cast<int>(in.kind),
            ModeKindCaption(in.kind),
            deposit ? in.factor : 1.0,
            toCash ? in.consumption : 0.0,
            toCash ? in.cash : 0.0,
            ModeNote(in)};
}

}  // namespace

QString AddMode(const ModeInput& in) {
    refuseIf(ModeInputRefusal(in));
    const QString name = Comm::SanitizeInputKeepMath(in.name.trimmed());
    Comm::Transaction t;
    if (in.kind == ModeKind::TopUpGifts && TopUpGiftModeExists())
        throw Comm::Refusal(QStringLiteral("充值赠送只能增加一次！"));
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"));
    // The new number is tested along with the name, so an existing row with either one refuses the
    // insert.
    if (!DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyyh WHERE hh_name = ? OR hh_sn = ? LIMIT 1"),
                         {name, sn})
             .isEmpty())
        throw Comm::Refusal(QStringLiteral("优惠编号或名称已经存在，不能重复添加！"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_hyyh (hh_name, hh_zl, hh_zlname, hh_yh1, hh_yh2, hh_yh3, hh_note, "
                       "hh_sn) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        modeValues(name, in) << sn);
    t.commit();
    return sn;
}

// The kind is written again from the input, so the caller must pass the mode's present kind for it
// to stay unchanged.
void ModifyMode(const QString& hhSn, const ModeInput& in) {
    if (hhSn == kBuiltInRow) throw Comm::Refusal(QStringLiteral("该优惠选项是系统默认，不能修改！"));
    refuseIf(ModeInputRefusal(in));
    const QString name = Comm::SanitizeInputKeepMath(in.name.trimmed());
    Comm::Transaction t;
    // The mode's own row is left out of the search, so saving it under its present name is not
    // taken for a duplicate.
    if (!DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyyh WHERE hh_name = ? AND hh_sn <> ? LIMIT 1"),
                         {name, hhSn})
             .isEmpty())
        throw Comm::Refusal(QStringLiteral("优惠名称已经存在，不能重复！"));
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_hyyh SET hh_name = ?, hh_zl = ?, hh_zlname = ?, hh_yh1 = ?, hh_yh2 = ?, "
                       "hh_yh3 = ?, hh_note = ? WHERE hh_sn = ?"),
        modeValues(name, in) << hhSn);
    t.commit();
}

QString ModeDeletionRefusal(const QString& hhSn) {
    if (hhSn == kBuiltInRow) return QStringLiteral("该优惠选项是系统默认，不能删除！");
    if (held("hh_sn", hhSn)) return QStringLiteral("该优惠选项已存在会员信息，不能删除！");
    return {};
}

void DeleteMode(const QString& hhSn) {
    Comm::Transaction t;
    refuseIf(ModeDeletionRefusal(hhSn));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyyh WHERE hh_sn = ?"), {hhSn});
    t.commit();
}

// A value other than 1 or 2 gets the caption for giving the whole amount at once.
QString GiftModeCaption(int mode) {
    switch (mode) {
        case 1:
            return QStringLiteral("充值后按月赠送");
        case 2:
            return QStringLiteral("充值后按月消费赠送(当月不消费即作废)");
        default:
            return QStringLiteral("充值后立即全额赠送");
    }
}

// A top-up of 1000 with gift 100, mode 1 and monthly 10 gives "充值1000元赠送100元，按月赠送，每月10日自动到账：10元".
// Outside modes 1 and 2 only the part before the first comma remains.
QString GiftRuleNote(const GiftRuleInput& in) {
    QString note = QStringLiteral("充值") + Comm::NumText(in.topUp) + QStringLiteral("元赠送") +
                   Comm::NumText(in.gift) + QStringLiteral("元");
    if (in.mode == 1)
        note += QStringLiteral("，按月赠送，每月10日自动到账：") + Comm::NumText(in.monthly) +
                QStringLiteral("元");
    if (in.mode == 2)
        note += QStringLiteral("，按月赠送，每月消费时到账：") + Comm::NumText(in.monthly) +
                QStringLiteral("元，当月不消费即作废");
    return note;
}

// The input is taken by value so that the monthly amount can be cleared for mode 0 before the note
// and the row are built from it. Negative top-up and gift amounts are refused, but zero is
// accepted.
void SaveGiftRule(qint64 id, GiftRuleInput in) {
    if (in.topUp < 0 || in.gift < 0) throw Comm::Refusal(QStringLiteral("充值金额 赠送金额不能为负数！"));
    if (in.mode == 0) in.monthly = 0;
    Comm::Transaction t;
    // The column and the entered amount are both rounded to six decimals before comparing, because
    // stored and typed doubles may differ in their last digits. With that, 100.0000001 is the same
    // top-up as 100, while 100.00001 is a different one. The id condition keeps a rule from
    // clashing with itself when it is changed.
    const bool taken = !DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyczzs WHERE ") +
                                            DBO::Dialect::RoundReal(QStringLiteral("hs_czje"), kAmountScale) +
                                            QStringLiteral(" = ? AND id <> ? LIMIT 1"),
                                        {Comm::RoundAmount(in.topUp, kAmountScale), id})
                            .isEmpty();
    if (taken)
        throw Comm::Refusal(id == 0 ? QStringLiteral("充值金额已经存在，请重新输入！")
                                    : QStringLiteral("充值金额不能重复，请重新输入！"));
    // These six values fit both statements. The seventh is a fresh hs_sn when inserting and the
    // row id when updating, so a change leaves hs_sn as it was.
    const DBO::Params values{in.topUp,   in.gift, GiftRuleNote(in),
                             in.monthly, in.mode, GiftModeCaption(in.mode)};
    if (id == 0)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_hyczzs (hs_czje, hs_zsje, hs_note, hs_myje, hs_zsfs, hs_txt, "
                           "hs_sn) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            DBO::Params(values) << Comm::NextSerial(QStringLiteral("jxc_hyczzs"), QStringLiteral("hs_sn")));
    else
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_hyczzs SET hs_czje = ?, hs_zsje = ?, hs_note = ?, hs_myje = ?, "
                           "hs_zsfs = ?, hs_txt = ? WHERE id = ?"),
            DBO::Params(values) << id);
    t.commit();
}

void DeleteGiftRule(qint64 id) {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyczzs WHERE id = ?"), {id});
    t.commit();
}

}  // namespace Members
