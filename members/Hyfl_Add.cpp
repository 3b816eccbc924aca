/*
 * Collects a member level's name, discount, points range and wholesale flag and hands them to
 * Members::SaveLevel. FormActivate clears editing, which makes the save add a new level; a form
 * that changes a level has to set editing after that reset, and then shares the same btnSaveClick.
 * The dialog closes only when the save goes through.
 */
#include "members/Hyfl_Add.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "kit/Kept.h"
#include "members/CardRules.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hyfl_Add::TF_Hyfl_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyfl_Add"));
    setWindowTitle(QStringLiteral("增加会员等级"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    KeyFilter::Install(tname);
    tzk = ui.make<NumberEdit>("tzk");
    tzk->setDecimals(2);
    tzk->setMaxLength(5);
    tzk->setNegativeAllowed(false);
    tjfxx = ui.make<NumberEdit>("tjfxx");
    tjfsx = ui.make<NumberEdit>("tjfsx");
    for (NumberEdit* n : {tjfxx, tjfsx}) {
        n->setDecimals(0);
        n->setMaxLength(9);
    }
    chkPfsp = ui.make<QCheckBox>("chkPfsp");
    chkPfsp->setText(QStringLiteral("批发商品"));
    ui.row(QStringLiteral("级别名称："), tname);
    ui.row(QStringLiteral("级别折扣："), tzk, new QLabel(QStringLiteral("1表示无折扣，\n0.8表示八折"), this));
    ui.row(QStringLiteral("积分区间："), ui.line({tjfxx, new QLabel(QStringLiteral("至"), this), tjfsx}));
    ui.row(QString(), chkPfsp);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hyfl_Add::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyfl_Add::FormActivate() {
    // The number must be cleared along with the fields, or the next save would overwrite the level
    // edited before. The starting values describe a level without discount (1), a points range of
    // 1 to 1 and the wholesale flag on.
    editing.clear();
    tname->clear();
    tzk->setValue(1);
    tjfxx->setValue(1);
    tjfsx->setValue(1);
    chkPfsp->setChecked(true);
    tname->setFocus();
}

void TF_Hyfl_Add::btnSaveClick() {
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("分类名称必须填写！"));
        return;
    }
    // The text is tested because a blank field and a typed 0 cannot be told apart reliably by
    // number alone; a typed 0 passes this check.
    if (tzk->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("折扣必须填写！"));
        return;
    }
    Members::LevelInput in;
    // The name goes over untrimmed, since SaveLevel trims and sanitizes it itself.
    in.name = tname->text();
    in.discount = tzk->value();
    in.lowest = tjfxx->value();
    in.highest = tjfsx->value();
    in.wholesale = chkPfsp->isChecked();
    // SaveLevel can still refuse a name that passed the check above, for instance one left empty
    // by sanitizing, or any change to the built-in level. The message is shown and the entries
    // stay for correction.
    try {
        Members::SaveLevel(editing, in);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    accept();
}

TF_Hyfl_Add* F_Hyfl_Add() { return Kept<TF_Hyfl_Add>::get(); }

#include "moc_Hyfl_Add.cpp"
