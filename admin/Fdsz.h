#pragma once
#include <QDate>
#include <QString>
#include <functional>

#include "platform/FormBase.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The branch export without a widget: the workbook "系统数据库" + time + ".xlsx" with the sheets
// "1" to "5", written under a temporary name and renamed when complete.
namespace BranchExport {

struct Outcome {
    bool ok = false;
    QString path;
    QString reason;
};

QString WorkbookName(const QDateTime& at);
// `progress` receives the running total after each sheet (20, 35, 70, 95, 100).
Outcome Write(const QString& folder, const QDate& from, const QDate& to,
              const std::function<void(int)>& progress = {});

}  // namespace BranchExport

class TF_Fdsz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Fdsz(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOK2Click();

    QLineEdit* tsn = nullptr;
    QLineEdit* tname = nullptr;
    QPushButton* btnOK2 = nullptr;

protected:
    void onSaveKey() override;
};

class TF_FdExport : public FormBase {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOK2Click();

    QDateEdit* tdate1 = nullptr;
    QDateEdit* tdate2 = nullptr;
    QLabel* Ldcrq = nullptr;
    QLineEdit* tpath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* btnOK2 = nullptr;

protected:
    void onSaveKey() override;
};

TF_Fdsz* F_Fdsz();
TF_FdExport* F_FdExport();
