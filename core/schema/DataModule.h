#pragma once
#include <QObject>
#include <exception>

// The data module: owns the connections of the program (working database, account-set registry,
// spreadsheet reader handle) and the handler of every error nothing else catches.
class TF_DataModule : public QObject {
    Q_OBJECT
public:
    // Opens the working database (creating a new one with the full schema when it is missing or
    // empty). Throws when it cannot: main routes that through the same handler. The account-set
    // registry is not opened here: the window that needs it connects it (DBO::ConnectAccountRegistry)
    // and makes it usable (DComm::EnsureAccountRegistry).
    explicit TF_DataModule(QObject* parent = nullptr);
    ~TF_DataModule() override;

    // The application-wide handler: shows the lower-cased text under "系统提示", or, when the text
    // names the database file, reports an unrecognised database and ends the program. An unreachable
    // server and an unusable database (DatabaseUnusable: its own message) end the program too. A failure
    // of the database while working (full disk, I/O, read-only, lock wait, lost connection) is told in
    // its one Chinese sentence, its driver text logged, and the program goes on.
    static void ApplicationEvents1Exception(const std::exception& e);
};

extern TF_DataModule* F_DataModule;
