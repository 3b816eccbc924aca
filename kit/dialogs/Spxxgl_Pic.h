#pragma once
#include <QImage>
#include <QString>

#include "platform/FormBase.h"

class CameraView;
class QLabel;
class QPushButton;

// 采集照片: takes a photo with the camera and files it as picture/<argExtra>.jpg, answering the file's
// path in argResult (also when the file already existed). Goods editors, member editors and the
// terminal's member window share it; savePic files a chosen image without showing the dialog.
class TF_Spxxgl_Pic : public FormBase {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnGetClick();
    void btnSaveClick();
    // Files `source` as picture/`target` (".jpg" copied, ".bmp", ".gif", ".png" converted to JPEG);
    // returns why it failed, empty otherwise.
    QString savePic(const QString& source, const QString& target);

    CameraView* dxCamera = nullptr;
    QLabel* Image_Pic = nullptr;
    QPushButton* btnGet = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    bool captured() const { return m_captured; }

protected:
    void onSaveKey() override;
    void done(int result) override;

private:
    bool m_captured = false;
    QImage m_photo;
};

TF_Spxxgl_Pic* F_Spxxgl_Pic();
