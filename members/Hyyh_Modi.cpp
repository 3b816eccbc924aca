/*
 * Turns the add form into an edit form for the mode in `editing`, which the opener sets before
 * showing. Activation runs the base reset first, then loads the stored row over the defaults and
 * locks the kind; saving is inherited.
 */
#include "members/Hyyh_Modi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/NumberEdit.h"

TF_Hyyh_Modi::TF_Hyyh_Modi(QWidget* parent) : TF_Hyyh_Add(parent) {
    setObjectName(QStringLiteral("TF_Hyyh_Modi"));
    // The edit dialog names the field after the card.
    lblName->setText(QStringLiteral("会员卡名称："));
}

void TF_Hyyh_Modi::FormActivate() {
    // The base activation clears `editing`. Without this copy the save would add a new mode
    // instead of changing this one.
    const QString sn = editing;
    TF_Hyyh_Add::FormActivate();
    editing = sn;
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3 FROM jxc_hyyh WHERE hh_sn = ?"),
        {editing});
    if (r.isEmpty()) return;
    tname->setText(r.text(0, QStringLiteral("hh_name")));
    comZl->setCurrentIndex(r.integer(0, QStringLiteral("hh_zl")));
    comZl->setEnabled(false);
    tyh1->setValue(r.num(0, QStringLiteral("hh_yh1")));
    tyh2->setValue(r.num(0, QStringLiteral("hh_yh2")));
    tyh3->setValue(r.num(0, QStringLiteral("hh_yh3")));
    // setCurrentIndex does not emit activated, so the panel has to be matched to the loaded kind
    // here.
    showPanel();
    m_exists = kind() == Members::ModeKind::TopUpGifts;
}

TF_Hyyh_Modi* F_Hyyh_Modi() { return Kept<TF_Hyyh_Modi>::get(); }

#include "moc_Hyyh_Modi.cpp"
