#include "platform/BusyWait.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <exception>

namespace {

BusyWait::Observer g_busyWaitObserver;

// The note: modal, frameless, and deaf to Esc and the close button.
class BusyNote : public QDialog {
public:
    explicit BusyNote(const QString& text) : QDialog(QApplication::activeWindow()) {
        setObjectName(QStringLiteral("busyWait"));
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("busyText"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setMinimumWidth(260);
    }

protected:
    void reject() override {}
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

}  // namespace

namespace BusyWait {

void run(const QString& text, const std::function<void()>& work) {
    std::exception_ptr failure;
    auto guarded = [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    };
    // Without a user-interface thread to keep alive there is nothing to wait behind.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) {
        guarded();
        if (failure) std::rethrow_exception(failure);
        return;
    }

    // The window the note covers gets the activation back, so typing goes on where it stopped.
    const QPointer<QWidget> under = QApplication::activeWindow();
    QThread* worker = QThread::create(guarded);
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    BusyNote note(text.isEmpty() ? QStringLiteral("正在处理，请稍候……") : text);
    worker->start();
    note.show();
    if (g_busyWaitObserver) g_busyWaitObserver(note);
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    delete worker;
    note.hide();
    if (under && under->isVisible() && QApplication::activeWindow() != under) {
        under->activateWindow();
        // Before the caller's next step (a question, a field to type in) looks for the active window.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (failure) std::rethrow_exception(failure);
}

Observer setObserver(Observer observer) {
    Observer old = std::move(g_busyWaitObserver);
    g_busyWaitObserver = std::move(observer);
    return old;
}

}  // namespace BusyWait
