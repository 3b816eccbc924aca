#include "masterdata/Spxxgl_Modi.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>

#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/Pictures.h"
#include "masterdata/Spxxgl.h"
#include "platform/Prompt.h"

TF_Spxxgl_Modi::TF_Spxxgl_Modi(QWidget* parent)
    : GoodsEditor({.isNew = false,
                   .objectName = QStringLiteral("TF_Spxxgl_Modi"),
                   .caption = QStringLiteral("修改商品"),
                   .caller = QStringLiteral("spxxgl_modi"),
                   .makerLimit = 32,
                   .remarkLimit = 32},
                  parent) {}

void TF_Spxxgl_Modi::FormActivate() {
    if (!prepare()) return;
    selectFirstClass();
    clearInputs();
    const TF_Spxxgl* list = Kept<TF_Spxxgl>::existing();
    if (list) loadGoods(list->currentText(QStringLiteral("id")).toInt());
}

void TF_Spxxgl_Modi::loadGoods(int id) {
    const GoodsEntry e = MasterData::ReadGoods(id);
    // A maker or remark stored longer (the new-goods dialog takes more) is shown whole, so saving
    // does not cut it; only new typing is held to this dialog's limits.
    g_sccs->setMaxLength(std::max<int>(m_config.makerLimit, static_cast<int>(e.maker.size())));
    g_bz->setMaxLength(std::max<int>(m_config.remarkLimit, static_cast<int>(e.remark.size())));
    setEntry(e);
    m_classCid = e.gcCid;
    chkTclb->setChecked(false);
    tpic->clear();
    const QString picture = Pictures::PathOf(e.sn + QStringLiteral(".jpg"));
    showPicture(!picture.isEmpty() && QFile::exists(picture) ? picture : QString());
    g_sn->setEnabled(!MasterData::GoodsCodeLocked(e.sn));
}

void TF_Spxxgl_Modi::save(const GoodsEntry& e) {
    MasterData::UpdateGoods(e);
    // The picture is named after the code, so it follows a new code; a failure costs only the picture.
    const QString code = e.sn.trimmed();
    if (code != e.loadedSn) {
        const QString why =
            Pictures::Rename(e.loadedSn + QStringLiteral(".jpg"), code + QStringLiteral(".jpg"));
        if (!why.isEmpty()) Prompt::Info(why);
    }
    fileChosenPicture(code);
    accept();
}

void TF_Spxxgl_Modi::pictureMainClick() {
    if (g_sn->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("请选择商品类别！"));
        return;
    }
    takePhoto();
}

void TF_Spxxgl_Modi::takePhoto() { showPicture(runPhotoDialog(g_sn->text().trimmed())); }

QString TF_Spxxgl_Modi::clearablePhoto() const {
    return Pictures::PathOf(g_sn->text().trimmed() + QStringLiteral(".jpg"));
}

TF_Spxxgl_Modi* F_Spxxgl_Modi() { return Kept<TF_Spxxgl_Modi>::get(); }

#include "moc_Spxxgl_Modi.cpp"
