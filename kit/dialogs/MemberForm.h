#pragma once
#include <QObject>
#include <QString>

class FormBuilder;
class MemberPhoto;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The member card's fields as the card issue and the member edit show them: the grid of card fields
// and, in the tab widget `pageDetail`, the page "详细信息(可选)" with the photo; each dialog adds its
// own pages and then the tips page.
class MemberForm : public QObject {
    Q_OBJECT
public:
    // Places the fields into `ui`. `referrerPicker`: the referrer field has a "…" button (card issue).
    MemberForm(FormBuilder& ui, QWidget* owner, bool referrerPicker);
    // The page "操作提示".
    void addTips(FormBuilder& ui);

    // Fields the member dialogs build alike.
    static QLineEdit* text(FormBuilder& ui, const char* name, int length);
    static QLineEdit* password(FormBuilder& ui, const char* name);
    static QDateEdit* date(FormBuilder& ui, const char* name);
    static QCheckBox* tick(FormBuilder& ui, const char* name, const QString& text);

    QLineEdit* edtBh = nullptr;
    QLineEdit* edtName = nullptr;
    NumberEdit* edtJf = nullptr;
    QLineEdit* edtPwd = nullptr;
    QLineEdit* edtPwd2 = nullptr;
    QCheckBox* chkStatus = nullptr;
    QComboBox* comYhfs = nullptr;
    QComboBox* comHyfl = nullptr;
    NumberEdit* edtZhje = nullptr;
    QCheckBox* chkQx = nullptr;
    QDateEdit* dateDq = nullptr;
    QCheckBox* chkSj = nullptr;
    QTabWidget* pageDetail = nullptr;
    QComboBox* comSex = nullptr;
    QDateEdit* dateSr = nullptr;
    QLineEdit* edtTele = nullptr;
    QDateEdit* dateJr = nullptr;
    QLineEdit* edtNote = nullptr;
    QLineEdit* edtMobile = nullptr;
    QLabel* lblZdy[6] = {};
    QLineEdit* edtZdy[6] = {};
    QLineEdit* edtJsr = nullptr;
    QPushButton* btnJsr = nullptr;  // only with the referrer picker
    MemberPhoto* photo = nullptr;
};
