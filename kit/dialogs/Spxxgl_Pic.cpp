/*
 * Takes a camera picture for the item named in Comm::argExtra and leaves the file's path in
 * Comm::argResult. FormActivate shows the picture already on file and starts the camera,
 * btnGetClick holds a frame in memory, and btnSaveClick writes it to disk. m_captured tells a new
 * photo from the stored one, which is shown but never rewritten.
 */
#include "kit/dialogs/Spxxgl_Pic.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/Pictures.h"
#include "platform/Camera.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    FormBuilder ui(this);
    auto* views = new QHBoxLayout;
    dxCamera = new CameraView(this);
    dxCamera->setFixedSize(320, 240);
    views->addWidget(dxCamera);
    Image_Pic = ui.make<QLabel>("Image_Pic");
    Image_Pic->setFixedSize(320, 240);
    Image_Pic->setFrameShape(QFrame::StyledPanel);
    Image_Pic->setAlignment(Qt::AlignCenter);
    views->addWidget(Image_Pic);
    ui.add(views);
    btnGet = ui.button("btnGet", QStringLiteral("拍照"));
    btnSave = ui.button("btnSave", QStringLiteral("保存"));
    btnExit = ui.button("btnExit", QStringLiteral("退出"));
    ui.fixedSize();
    Guarded::connect(btnGet, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnGetClick);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic::FormActivate() {
    Pictures::Show(Image_Pic, {});
    m_captured = false;
    m_photo = QImage();
    const QString stored = Pictures::PathOf(Comm::argExtra + QStringLiteral(".jpg"));
    if (!stored.isEmpty() && QFile::exists(stored)) {
        // The result is set at opening, so leaving without a new photo still reports the existing
        // file. For argExtra "A100" that is the path of "A100.jpg".
        Comm::argResult = stored;
        Pictures::Show(Image_Pic, QImage(stored));
    }
    // The button stays off unless a device is found and started.
    btnGet->setEnabled(false);
    if (dxCamera->hasDevice()) {
        dxCamera->start();
        btnGet->setEnabled(true);
    }
}

void TF_Spxxgl_Pic::btnGetClick() {
    const QImage frame = dxCamera->grabFrame();
    // A failed grab returns before the members change, so an earlier photo can still be saved.
    if (frame.isNull()) {
        Prompt::Info(QStringLiteral("不能拍照，请检查摄像头！"));
        return;
    }
    m_photo = frame;
    m_captured = true;
    Pictures::Show(Image_Pic, m_photo);
}

void TF_Spxxgl_Pic::btnSaveClick() {
    if (m_captured) {
        const QString target = Comm::argExtra + QStringLiteral(".jpg");
        // An empty text means success; otherwise it is the reason to show, and argResult keeps its
        // earlier value.
        const QString why = Pictures::WriteJpeg(m_photo, target);
        if (why.isEmpty())
            Comm::argResult = Pictures::PathOf(target);
        else
            Prompt::Info(why);
    }
    accept();
}

QString TF_Spxxgl_Pic::savePic(const QString& source, const QString& target) {
    return Pictures::FileImage(source, target);
}

void TF_Spxxgl_Pic::onSaveKey() { btnSave->click(); }

// QDialog's accept and reject both end here, so the camera is stopped whichever way the dialog
// finishes.
void TF_Spxxgl_Pic::done(int result) {
    dxCamera->stop();
    FormBase::done(result);
}

TF_Spxxgl_Pic* F_Spxxgl_Pic() { return Kept<TF_Spxxgl_Pic>::get(); }

#include "moc_Spxxgl_Pic.cpp"
