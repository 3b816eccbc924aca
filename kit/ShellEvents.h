#pragma once
// What windows below the shell tell the main window without knowing it: the main window listens,
// the windows emit. Keeps the arrows of the layers pointing down.
#include <QObject>

class ShellEvents : public QObject {
    Q_OBJECT
public:
    static ShellEvents& instance();

signals:
    // The automatic backup was switched on or off, or its interval changed.
    void backupTimerChanged(bool on, int hours);
    // The login was shown again as at start: the operator and the settings may have changed.
    void loginRenewed();
};
