#include "startup/Loading.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Para.h"
#include "platform/Timings.h"

namespace {
const char* const kSteps[] = {"正在初始化系统...", "正在连接数据库...", "正在加载程序..."};
}  // namespace

TF_Loading::TF_Loading(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Loading"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(Para::makerShortName + QStringLiteral(" Velmora ") + Para::versionText, this);
    title->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(m_status);
    resize(360, 160);
    connect(&m_timer, &QTimer::timeout, this, &TF_Loading::step);
}

void TF_Loading::FormActivate() {
    m_step = 0;
    m_status->setText(QString::fromUtf8(kSteps[0]));
    m_timer.start(qMax(1, Timings::current().splashMs / 3));
}

void TF_Loading::step() {
    ++m_step;
    if (m_step >= 3) {
        m_timer.stop();
        accept();
        return;
    }
    m_status->setText(QString::fromUtf8(kSteps[m_step]));
}

#include "moc_Loading.cpp"
