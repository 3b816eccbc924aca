#include "platform/Camera.h"

#include <QCamera>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace {
// A function-local static, built on first use, so it does not depend on the order in which globals
// are initialised.
QImage& standInFrame() {
    static QImage frame;
    return frame;
}
}  // namespace

CameraView::CameraView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dxCamera"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    setPalette(p);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Without a running camera the panel says why it stays dark.
    m_idle = new QLabel(QStringLiteral("没有检测到摄像头"), this);
    m_idle->setObjectName(QStringLiteral("lblNoCamera"));
    m_idle->setAlignment(Qt::AlignCenter);
    m_idle->setStyleSheet(QStringLiteral("color: #d0d0d0; background: transparent;"));
    box->addWidget(m_idle);
}

CameraView::~CameraView() { stop(); }

void CameraView::setStandInFrame(const QImage& frame) { standInFrame() = frame; }

bool CameraView::hasDevice() const {
    if (!standInFrame().isNull()) return true;
    return !QMediaDevices::videoInputs().isEmpty();
}

bool CameraView::start() {
    // Without this a second start() would add another picture to the layout and lose the pointers
    // to the first.
    stop();
    if (!standInFrame().isNull()) {
        m_still = new QLabel(this);
        m_still->setAlignment(Qt::AlignCenter);
        m_still->setPixmap(QPixmap::fromImage(standInFrame()).scaled(size(), Qt::KeepAspectRatio));
        layout()->addWidget(m_still);
        m_idle->hide();
        return true;
    }
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty()) return false;
    // The video widget is made only with a device: without one there is nothing to draw.
    m_video = new QVideoWidget(this);
    layout()->addWidget(m_video);
    m_idle->hide();
    m_camera = new QCamera(devices.first(), this);
    m_session = new QMediaCaptureSession(this);
    m_session->setCamera(m_camera);
    m_session->setVideoOutput(m_video);
    m_camera->start();
    return m_camera->error() == QCamera::NoError;
}

void CameraView::stop() {
    // Also runs from the destructor and with nothing started; deleting null pointers does nothing.
    // They are reset below because grabFrame() and the next stop() test them.
    if (m_camera) m_camera->stop();
    delete m_session;
    delete m_camera;
    delete m_video;
    delete m_still;
    m_session = nullptr;
    m_camera = nullptr;
    m_video = nullptr;
    m_still = nullptr;
    m_idle->show();
}

QImage CameraView::grabFrame() const {
    if (m_still) return standInFrame();
    if (!m_video || !m_camera || !m_camera->isActive()) return {};
    return m_video->videoSink()->videoFrame().toImage();
}

#include "moc_Camera.cpp"
