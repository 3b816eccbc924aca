#pragma once
#include <QImage>
#include <QWidget>

class QCamera;
class QMediaCaptureSession;
class QVideoWidget;
class QLabel;

// The live camera view of the photo dialogs: whether a camera device exists, start and stop, and one
// frame of what it shows. Without a device it is a dark panel saying so and nothing is started.
class CameraView : public QWidget {
    Q_OBJECT
public:
    explicit CameraView(QWidget* parent = nullptr);
    ~CameraView() override;

    bool hasDevice() const;
    // Starts the first camera; false when there is none or it reports an error.
    bool start();
    void stop();
    // The frame shown now; a null image when the camera has none yet.
    QImage grabFrame() const;

    // Tests: a stand-in device that always shows `frame` (a null image removes it).
    static void setStandInFrame(const QImage& frame);

private:
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
    QVideoWidget* m_video = nullptr;
    QLabel* m_still = nullptr;  // the stand-in's picture
    QLabel* m_idle = nullptr;   // the notice shown while no camera runs
};
