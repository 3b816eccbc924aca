/*
 * Shows one stored picture in a fixed 480 by 360 frame. Whoever opens the form puts the picture's
 * name into Comm::argExtra first; FormActivate turns it into a path on activation and loads the
 * file. The form is a kept instance, so an activation starts by replacing what the previous one
 * left in the frame.
 */
#include "kit/dialogs/Spxxgl_Pic2.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/Pictures.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Pic2"));
    setWindowTitle(QStringLiteral("图片查看"));
    FormBuilder ui(this);
    Image_Pic = ui.make<QLabel>("Image_Pic");
    Image_Pic->setFixedSize(480, 360);
    Image_Pic->setFrameShape(QFrame::StyledPanel);
    Image_Pic->setAlignment(Qt::AlignCenter);
    ui.add(Image_Pic);
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic2::FormActivate() {
    // Clears the frame before the check, or the last viewed picture would still stand behind the
    // message when the new one is missing.
    Pictures::Show(Image_Pic, {});
    const QString path = Pictures::PathOf(Comm::argExtra);
    if (path.isEmpty() || !QFile::exists(path)) {
        Prompt::Info(QStringLiteral("图片不存在！"));
        // Nothing to show: the viewer closes as soon as it would open.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    Pictures::Show(Image_Pic, QImage(path));
}

TF_Spxxgl_Pic2* F_Spxxgl_Pic2() { return Kept<TF_Spxxgl_Pic2>::get(); }

#include "moc_Spxxgl_Pic2.cpp"
