/*
 * Lets an operator pick a skin, with the choice stored per a_name in jxc_skin. adminSkin is the
 * common base: it reads the operator's row and creates one with the default skin when there is
 * none. Changing the box only applies a skin, while btnOKClick also writes it.
 */
#include "kit/dialogs/Skin.h"

#include <QComboBox>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Skins.h"

TF_Skin* F_Skin() { return Kept<TF_Skin>::get(); }

TF_Skin::TF_Skin(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    FormBuilder ui(this);
    comSkin = ui.make<QComboBox>("comSkin");
    comSkin->addItems(Skins::Names());
    comSkin->setMinimumWidth(220);
    ui.row(QStringLiteral("请选择皮肤："), comSkin);
    btnOK = ui.button("btnOK", QStringLiteral("确定更换"));
    ui.fixedSize();
    Guarded::connect(comSkin, &QComboBox::currentIndexChanged, this, &TF_Skin::comSkinPropertiesChange);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
}

void TF_Skin::ChangeSkin(const QString& skinName) { Skins::Apply(skinName); }

QString TF_Skin::adminSkin() {
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT skin_name FROM jxc_skin WHERE a_name = ? ORDER BY id LIMIT 1"),
        {Comm::adminName});
    if (!rows.isEmpty()) return rows.text(0, QStringLiteral("skin_name"));
    // Reading can therefore write: an operator's first call inserts the row that later calls find.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_skin (skin_name, a_name) VALUES (?, ?)"),
                     {Skins::kDefaultSkin, Comm::adminName});
    return Skins::kDefaultSkin;
}

void TF_Skin::setAdminSkin() { ChangeSkin(adminSkin()); }

void TF_Skin::FormActivate() {
    // Without the blocker, selecting the stored skin would fire currentIndexChanged and apply it
    // again. A stored name missing from the list gives index -1, an empty box.
    const QSignalBlocker quiet(comSkin);
    comSkin->setCurrentIndex(comSkin->findText(adminSkin()));
}

void TF_Skin::comSkinPropertiesChange() {
    if (comSkin->currentIndex() >= 0) ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick() {
    if (comSkin->currentIndex() >= 0) {
        // The result is ignored; the call matters because the UPDATE below would change nothing
        // for an operator without a row.
        adminSkin();  // the operator's row exists from here on
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_skin SET skin_name = ? WHERE a_name = ?"),
                         {comSkin->currentText(), Comm::adminName});
    }
    close();
}

#include "moc_Skin.cpp"
