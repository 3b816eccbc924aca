#pragma once
#include <QString>
#include <QStringList>

#include "platform/FormBase.h"

class DataGrid;
class QLineEdit;
class SqlRowModel;

// The two copy dialogs: a searchable list of the other side's active partners; "确定(F5)" (or a double
// click) copies the current one.
class PartnerCopy : public FormBase {
    Q_OBJECT
public:
    struct Config {
        QString from;       // jxc_khxx or jxc_ghsxx
        QString prefix;     // kh or ghs: the column prefix of `from`
        QString typeField;  // kt_name / gt_name
        QString searchCaption;
        QStringList captions;  // name, contact, telephone, address, type, zone
        bool (*copy)(int id) = nullptr;
    };
    PartnerCopy(const Config& config, QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    void search();

    QLineEdit* tkey = nullptr;
    DataGrid* cxGrid1 = nullptr;

protected:
    void onSaveKey() override { btnOKClick(); }

private:
    Config m_config;
    SqlRowModel* m_rows = nullptr;
};
