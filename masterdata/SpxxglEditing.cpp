// The goods list's commands that open the goods editors and the picture viewer.
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/GoodsClassTree.h"
#include "kit/dialogs/Spxxgl_Pic2.h"
#include "masterdata/Spxxgl.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Modi.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

// Without a warehouse row the editor stays closed, and a pending paste keeps its copied id for a
// later try.
void TF_Spxxgl::addGoods() {
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_ckxx"))) {
        Prompt::Info(QStringLiteral("请先添加仓库信息！"));
        return;
    }
    {
        // TF_Spxxgl_Add reads both arguments while it opens, so they are set before Modal::Show().
        Comm::ArgGuard args(Comm::argDocKind, QStringLiteral("spxxgl"));
        if (m_pasting) args.set(Comm::argContext, QString::number(m_copiedId));
        Modal::Show(*F_Spxxgl_Add());
    }
    // One copy serves one paste: with the id at 0, hasCopy() is false until copyGoods() runs
    // again.
    if (m_pasting) m_copiedId = 0;
    tree->reloadQuietly();  // the editor's class panel may have added or renamed classes
}

void TF_Spxxgl::modifyGoods() {
    {
        Comm::ArgGuard args(Comm::argMode, currentText(QStringLiteral("g_sn")));
        Modal::Show(*F_Spxxgl_Modi());
    }
    tree->reloadQuietly();
}

// Text that is no number gives 0, which hasCopy() reads as nothing copied.
void TF_Spxxgl::copyGoods() { m_copiedId = currentText(QStringLiteral("id")).toInt(); }

void TF_Spxxgl::pasteGoods() {
    if (!hasCopy()) return;
    m_pasting = true;
    // Clears the flag on each way out, an exception included; left set, it would turn the next
    // plain add into a paste.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_pasting};
    addRecord();
}

void TF_Spxxgl::viewPicture() {
    Comm::ArgGuard args(Comm::argExtra, currentText(QStringLiteral("g_sn")) + QStringLiteral(".jpg"));
    Modal::Show(*F_Spxxgl_Pic2());
}
