/*
 * Shows a frameless splash that walks through three status texts on a timer and then accepts
 * itself, which ends its modal showing.
 */
#include "startup/Loading.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/schema/Para.h"
#include "kit/Banner.h"
#include "platform/Timings.h"

namespace {
const char* const kSteps[] = {"正在装载系统......", "正在设置环境参数......", "系统即将启动......"};
}  // namespace

TF_Loading::TF_Loading(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Loading"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    setWindowTitle(Para::makerShortName + QStringLiteral("Velmora用品进销存管理系统"));
    auto* title = Banner::make(this, QStringLiteral("Image1"),
                               QStringLiteral("用品进销存管理系统 ") + Para::versionText);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lMsg"));
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(m_status);
    layout->setContentsMargins(0, 0, 0, 8);
    resize(440, 150);
    connect(&m_timer, &QTimer::timeout, this, &TF_Loading::step);
}

void TF_Loading::FormActivate() {
    m_step = 0;
    m_status->setText(QString::fromUtf8(kSteps[0]));
    // The time is split evenly over the three texts: 1500 ms gives 500 ms each. The floor of 1
    // keeps a real interval when splashMs is below 3.
    m_timer.start(qMax(1, Timings::current().splashMs / 3));
}

void TF_Loading::step() {
    ++m_step;
    // The third tick closes the form, and this test must precede the lookup because kSteps ends at
    // index 2.
    if (m_step >= 3) {
        m_timer.stop();
        accept();
        return;
    }
    m_status->setText(QString::fromUtf8(kSteps[m_step]));
}

#include "moc_Loading.cpp"
