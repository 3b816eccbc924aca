#pragma once
#include <vector>

#include "platform/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class NumberEdit;

// The system settings: company details, the settings row, the terminal's devices and the daily
// mail, each edited in place in its table; restore of the defaults; the test mail.
class TF_Xtcs : public FormBase {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget* parent = nullptr);

    void FormActivate() override;
    void comLxPropertiesChange();
    void btnOKClick();
    // Runs the checks and writes the four tables; false when a check stopped it (nothing written).
    bool saveValue();
    void btnDefaultClick();
    void btnEmailClick();
    // Fills the SMTP field from the provider menu (0 163, 1 QQ, 2 新浪).
    void fillProviderSmtp(int provider);

    QTabWidget* cxPage = nullptr;
    QWidget *cxTab1 = nullptr, *cxTab2 = nullptr, *cxTab3 = nullptr;

    // company
    QLineEdit *tname = nullptr, *tjc = nullptr, *ttele = nullptr, *tlxr = nullptr, *taddress = nullptr;

    // system settings
    QComboBox *comCgdj = nullptr, *comXsdj = nullptr, *comXsjgts = nullptr, *comActivatets = nullptr,
              *comCgje = nullptr, *comXsje = nullptr, *comDbdj = nullptr, *comDjrq = nullptr,
              *comDysx = nullptr;
    NumberEdit *tzdzk = nullptr, *tTax = nullptr;
    QCheckBox *chkHs = nullptr, *chkZjews = nullptr, *chkXsdhs = nullptr, *chkCgdhs = nullptr,
              *chkCgyh = nullptr, *chkJhzk = nullptr, *chkSprk = nullptr, *chkSpck = nullptr;
    QSpinBox *tCbjs = nullptr, *tXsws = nullptr, *tzjews = nullptr, *txsdhs = nullptr, *tcgdhs = nullptr;
    QLineEdit* tXshbfh = nullptr;

    // terminal
    QSpinBox *tPosfkws = nullptr, *tjews = nullptr, *tdjws = nullptr, *tzlws = nullptr;
    QComboBox *comTmlx = nullptr, *comQxjk = nullptr, *comQxzl = nullptr, *comKxjk = nullptr,
              *comKxsl = nullptr;
    QLineEdit *tjzqz = nullptr, *tjsqz = nullptr;
    QCheckBox* chkDkqx = nullptr;

    // mail
    QGroupBox* RzGroupBox_EMail = nullptr;
    QComboBox* comLx = nullptr;
    QLineEdit *tsmtp = nullptr, *tsqpwd = nullptr, *temail = nullptr;
    QLabel *lsmtp = nullptr, *lsqpwd = nullptr, *lyxsqmm = nullptr;
    QCheckBox *chkFj1 = nullptr, *chkFj2 = nullptr, *chkFj3 = nullptr, *chkFj4 = nullptr;
    QPushButton* btnMenu = nullptr;
    QMenu* PopupMenu_EMail = nullptr;

    QPushButton *btnOK = nullptr, *btnCancel = nullptr, *btnDefault = nullptr, *btnEmail = nullptr;

private:
    // A tick, a choice or a number of a settings row, written from its control as it stands.
    struct Plain {
        QWidget* control;
        const char* table;
        const char* column;
    };

    QWidget* buildCompanyTab();
    QWidget* buildSettingsTab();
    QWidget* buildTerminalTab();
    QCheckBox* flag(const char* name, const char* caption, const char* column,
                    const char* table = "jxc_xtcs");
    QComboBox* choice(const char* name, const QStringList& items, const char* column,
                      const char* table = "jxc_xtcs");
    QSpinBox* digits(const char* name, int highest, const char* column = nullptr,
                     const char* table = "jxc_xtcs");
    void fillControls();
    // The mail code that counts: the typed one, else the stored one while the field is untouched.
    QString mailCode() const;
    // Refuses (message shown) when an outstanding line forbids switching receipts or issues off.
    bool outstandingLinesAllowOff(bool receipts, bool wasOn, bool* markDone);
    void writeValues(bool markReceipts, bool markIssues);

    std::vector<Plain> m_plain;
    QString m_employdate;  // the schema version stamp, written back as read
    bool m_sprkWasOn = false, m_spckWasOn = false;
    QString m_storedCode;  // the mail authorisation code as stored; never put into a control
};

TF_Xtcs* F_Xtcs();
