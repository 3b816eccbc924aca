/*
 * Shows one member's picture and moves picture files between the camera, a browsed path and the
 * member's own file. reset() decides the mode and comes first: an empty m_hySn means a new card,
 * whose camera photo waits in m_pending, while a known member works directly on its file. A
 * browsed path waits in edtPic in both modes until store() files it.
 */
#include "kit/dialogs/MemberPhoto.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/state/CommArgs.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Spxxgl_Pic.h"
#include "platform/FormBuilder.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

MemberPhoto::MemberPhoto(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MemberPhoto"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    Image_Pic = new QLabel(this);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFixedSize(150, 150);
    Image_Pic->setFrameShape(QFrame::StyledPanel);
    // The skins' label rule would otherwise leave the empty picture box without any edge to see.
    Image_Pic->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #a0a0a0; background: white; }"));
    Image_Pic->setAlignment(Qt::AlignCenter);
    box->addWidget(Image_Pic);
    edtPic = new QLineEdit(this);
    edtPic->setObjectName(QStringLiteral("edtPic"));
    edtPic->setReadOnly(true);
    edtPic->setMaxLength(100);
    edtPic->setFixedWidth(150);
    edtPic->setPlaceholderText(QStringLiteral("会员照片："));
    box->addWidget(edtPic);
    btnPic = new QToolButton(this);
    btnPic->setObjectName(QStringLiteral("btnPic"));
    btnPic->setText(QStringLiteral("操作"));
    btnPic->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnPic);
    menu->setObjectName(QStringLiteral("pmPicture"));
    FormBuilder::menuItem(menu, QStringLiteral("拍照(&X)"), this, [this] { takePhoto(); });
    FormBuilder::menuItem(menu, QStringLiteral("浏览(&Y)"), this, [this] { browse(); });
    FormBuilder::menuItem(menu, QStringLiteral("清除(&Z)"), this, [this] { clear(); });
    btnPic->setMenu(menu);
    box->addWidget(btnPic, 0, Qt::AlignLeft);
    box->addStretch();
}

// Hides QWidget::show() inside this class, so show({}) empties the picture box and does not make
// the widget visible. An empty path or an unreadable file gives a null image.
void MemberPhoto::show(const QString& path) {
    Pictures::Show(Image_Pic, path.isEmpty() ? QImage() : QImage(path));
}

void MemberPhoto::reset(const QString& hySn) {
    m_hySn = hySn;
    // Forgets a waiting photo without deleting its file, so nothing from the previous card is
    // filed under the next one.
    m_pending.clear();
    edtPic->clear();
    show({});
    if (hySn.isEmpty()) return;
    const QString file = Pictures::PathOf(fileName(hySn));
    // The member's own picture is shown without filling edtPic, so a later store() does not file
    // it a second time.
    if (!file.isEmpty() && QFile::exists(file)) show(file);
}

void MemberPhoto::takePhoto() {
    // The stem names the file to write: member 12 gives HY12, the same name fileName() uses before
    // .jpg.
    Comm::ArgGuard args(Comm::argExtra,
                        m_hySn.isEmpty() ? Pictures::kCameraStem : QStringLiteral("HY") + m_hySn);
    args.clearOnExit(Comm::argResult);
    // Emptied first, so an old result cannot pass for a new photo when none is taken.
    Comm::argResult.clear();
    Modal::Show(*F_Spxxgl_Pic());
    const QString path = Comm::argResult;
    show(path);
    // Only a new card has to remember the path; a member's photo was taken under its final name.
    if (m_hySn.isEmpty() && !path.isEmpty()) m_pending = path;
}

void MemberPhoto::browse() {
    const QString path = Pictures::ChooseImage();
    if (path.isEmpty()) return;
    edtPic->setText(path);
    show(path);
    m_pending.clear();  // its file stays until the next new card
}

void MemberPhoto::clear() {
    // For a new card this is the waiting camera photo, otherwise the member's stored file. Only an
    // existing file brings up the question; a merely browsed picture on a new card is dropped
    // without asking.
    const QString file = m_hySn.isEmpty() ? m_pending : Pictures::PathOf(fileName(m_hySn));
    if (!file.isEmpty() && QFile::exists(file)) {
        if (!Prompt::Ask(QStringLiteral("您确定要删除当前会员的照片吗？"))) return;
        QFile::remove(file);
        m_pending.clear();
    } else if (!m_hySn.isEmpty()) {
        return;  // an existing member without a picture: nothing to clear
    }
    show({});
    edtPic->clear();
}

void MemberPhoto::store(const QString& hySn) {
    QString why;
    // A browsed path goes before a waiting camera photo; with neither, nothing is filed and no
    // message appears.
    if (!edtPic->text().isEmpty()) {
        why = F_Spxxgl_Pic()->savePic(edtPic->text(), fileName(hySn));
    } else if (!m_pending.isEmpty() && QFile::exists(m_pending)) {
        why = F_Spxxgl_Pic()->savePic(m_pending, fileName(hySn));
        QFile::remove(m_pending);
    }
    m_pending.clear();
    // A failure is only reported, not thrown, because the card has already been saved by then.
    if (!why.isEmpty()) Prompt::Info(why);
}

#include "moc_MemberPhoto.cpp"
