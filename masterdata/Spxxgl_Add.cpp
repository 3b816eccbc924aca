/*
 * Enters new goods, either one after another or a single one for a purchase receipt, told apart by
 * Comm::argDocKind. Each opening starts from a cleared form, which copyGoods() may preset from
 * existing goods. Saving stores the goods first and files the picture under the goods code
 * afterwards; a photo from takePhoto() waits in m_cameraPhoto until then. In purchase mode the
 * dialog closes with its answer in Comm::argGoodsSn and Comm::argFlag, otherwise it clears itself
 * for the next goods.
 */
#include "masterdata/Spxxgl_Add.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/GoodsClass.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "masterdata/Spxxgl.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Spxxgl_Add::TF_Spxxgl_Add(QWidget* parent)
    : GoodsEditor({.isNew = true,
                   .objectName = QStringLiteral("TF_Spxxgl_Add"),
                   .caption = QStringLiteral("增加商品"),
                   .caller = QStringLiteral("spxxgl_add"),
                   .makerLimit = 60,
                   .remarkLimit = 200},
                  parent) {}

bool TF_Spxxgl_Add::purchaseMode() const { return Comm::argDocKind == QLatin1String("cgjh"); }

void TF_Spxxgl_Add::FormActivate() {
    m_classCid.clear();
    m_id = 0;
    m_loadedSn.clear();
    // A photo left by a showing that closed without saving belongs to no goods: the next goods must
    // not inherit it.
    m_cameraPhoto.clear();
    const QString leftover = Pictures::PathOf(Pictures::kCameraStem + QStringLiteral(".jpg"));
    if (!leftover.isEmpty() && QFile::exists(leftover)) QFile::remove(leftover);

    const bool stock = !purchaseMode();
    g_kc->setVisible(stock);
    findChild<QLabel*>(QStringLiteral("lKc"))->setVisible(stock);
    if (!prepare()) return;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodstmp"));
    selectFirstClass();
    clearInputs();

    bool isId = false;
    const int copyId = Comm::argContext.toInt(&isId);
    // Presetting follows clearInputs(), which would otherwise wipe it. An empty argContext is no
    // number, so isId stays false and the form stays empty.
    if (Comm::argDocKind == QLatin1String("spxxgl") && isId) copyGoods(copyId);
    g_name->setFocus();
}

// Presets the form from goods `id` with a fresh code of its class; barcode, picture, commission,
// retail price and opening stock start empty.
void TF_Spxxgl_Add::copyGoods(int id) {
    GoodsEntry e = MasterData::ReadGoods(id);
    // Id 0 means the goods could not be read, for example because they were deleted after copying;
    // the cleared form stays as it is.
    if (e.id == 0) return;
    // Without the old id and loaded code the entry has no tie to the goods it was copied from.
    e.id = 0;
    e.loadedSn.clear();
    e.sn = Comm::NextGoodsCode(e.gcCid);
    e.barcode.clear();
    e.retail = 0;
    e.commissionType = 0;
    e.commission = 0;
    e.fixedCost = false;
    setEntry(e);
    m_classCid = e.gcCid;
    classTree->selectKey(
        DBO::QueryValue(QStringLiteral("SELECT gc_key FROM jxc_goodsclass WHERE gc_sn = ?"), {e.gcSn}));
}

// With the numbering setting off or no class chosen, g_sn keeps what it holds. After
// nextGoodsOfClass() that is an empty field, to be filled by hand.
void TF_Spxxgl_Add::newCodeForClass() {
    if (Comm::IsOnForKind(Comm::csSpbh, {}) && !m_gcCid.isEmpty())
        g_sn->setText(Comm::NextGoodsCode(m_gcCid));
}

void TF_Spxxgl_Add::classTaken() { newCodeForClass(); }

void TF_Spxxgl_Add::save(const GoodsEntry& e) {
    MasterData::InsertGoods(e);
    // The goods is stored; its picture is filed after, and a failure there only costs the picture.
    const QString code = e.sn.trimmed();
    // A chosen file goes before a camera photo, so takePhoto() has to empty tpic for its photo to
    // count.
    if (!tpic->text().isEmpty()) {
        fileChosenPicture(code);
    } else if (!m_cameraPhoto.isEmpty() && QFile::exists(m_cameraPhoto)) {
        const QString why = F_Spxxgl_Pic()->savePic(m_cameraPhoto, code + QStringLiteral(".jpg"));
        // The waiting photo goes even when savePic() gave a reason, so that it cannot end up with
        // the next goods.
        QFile::remove(m_cameraPhoto);
        if (!why.isEmpty()) Prompt::Info(why);
    }
    m_cameraPhoto.clear();

    if (purchaseMode()) {
        // The answer is written before accept(), so it is in place when the opener continues.
        Comm::argFlag = Comm::NumText(e.openingQty);
        Comm::argGoodsSn = code;
        accept();
        return;
    }
    nextGoodsOfClass();
    if (TF_Spxxgl* list = Kept<TF_Spxxgl>::existing()) list->refresh();
}

// The dialog stays open for the next goods of the same class: class, unit and colour stay.
void TF_Spxxgl_Add::nextGoodsOfClass() {
    RzPanel_Ck->hide();
    for (QLineEdit* e : {g_sn, tewm, g_name, g_sptm, g_sccs, g_bz, tpic}) e->clear();
    comGgxh->setCurrentIndex(-1);
    comGgxh->setEditText(QString());
    showPicture({});
    for (NumberEdit* n : {g_jj, g_sj, g_lsj, g_zdkc, g_kc}) n->setValue(0);
    comTcbl->setCurrentIndex(0);
    commissionTypeChanged();
    newCodeForClass();
    barcodeRule();
    g_name->setFocus();
}

void TF_Spxxgl_Add::pictureMainClick() {
    // This photo is taken under the goods code itself, so a code must exist first; takePhoto()
    // uses the neutral camera name instead.
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) {
        Prompt::Info(QStringLiteral("请选择商品类别！"));
        return;
    }
    showPicture(runPhotoDialog(code));
}

void TF_Spxxgl_Add::takePhoto() {
    const QString path = runPhotoDialog(Pictures::kCameraStem);
    showPicture(path);
    if (!path.isEmpty()) {
        m_cameraPhoto = path;
        tpic->clear();
    }
}

QString TF_Spxxgl_Add::clearablePhoto() const { return m_cameraPhoto; }

void TF_Spxxgl_Add::browsePicture() {
    GoodsEditor::browsePicture();
    // An empty tpic means no file was chosen, and an earlier camera photo stays in force.
    if (!tpic->text().isEmpty()) m_cameraPhoto.clear();
}

TF_Spxxgl_Add* F_Spxxgl_Add() { return Kept<TF_Spxxgl_Add>::get(); }

#include "moc_Spxxgl_Add.cpp"
