#pragma once
#include <QString>

#include "platform/FormBase.h"

class DataGrid;
class MemberForm;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QuickPicker;
class SqlRowModel;

// 增加会员信息: issues one member card with its holder's data, count-card lines, referrer, photo and
// opening stored value (paid through the charge window before anything is written), or a numbered
// run of cards; also edits the captions of the six custom member fields. A saved single card answers
// "ok" in argCaller; after a batch batchAdded() tells the opener to reload. The back office's member
// list and the terminal open it.
class TF_Hygl_Add : public FormBase {
    Q_OBJECT
public:
    explicit TF_Hygl_Add(QWidget* parent = nullptr);

    void FormActivate() override;
    void btnSaveClick();
    void btnStartClick();
    void btnZdySaveClick();
    void btnCsAddClick();
    void btnCsModiClick();
    void btnCsDeleClick();
    void btnJsrClick();
    void btnExitClick();
    bool batchAdded() const { return m_batchAdded; }

    QTabWidget* pageControl = nullptr;
    QTabWidget* pageDetail = nullptr;
    // Single card: the member fields, the label page, the count-card lines, the referrer picker.
    MemberForm* form = nullptr;
    QLineEdit* edtLabel[6] = {};
    QPushButton* btnZdySave = nullptr;
    DataGrid* gridHycs = nullptr;
    SqlRowModel* m_lines = nullptr;
    QPushButton* btnCsAdd = nullptr;
    QPushButton* btnCsModi = nullptr;
    QPushButton* btnCsDele = nullptr;
    QuickPicker* pnlJsr = nullptr;
    QLineEdit* edtJsrFind = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    // Batch.
    QLineEdit* edtQz = nullptr;
    QLineEdit* edtHz = nullptr;
    QLineEdit* edtJs = nullptr;
    QLineEdit* edtSl = nullptr;
    QCheckBox* chkStatus2 = nullptr;
    QLineEdit* edtPwd3 = nullptr;
    QLineEdit* edtPwd4 = nullptr;
    QComboBox* comHyfl2 = nullptr;
    QComboBox* comYhfs2 = nullptr;
    NumberEdit* edtZhje2 = nullptr;
    QLineEdit* edtJf2 = nullptr;
    QDateEdit* dateJr2 = nullptr;
    QCheckBox* chkQx2 = nullptr;
    QDateEdit* dateDq2 = nullptr;
    QCheckBox* chkSj2 = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnExit2 = nullptr;

protected:
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildSingle(class FormBuilder& ui);
    void buildBatch(class FormBuilder& ui);
    void readCaptions();
    void reloadLines();
    void pointsCheck();
    void takeReferrer(int row);
    void sendOpeningSms(const QString& hySn);

    bool m_updating = false;
    bool m_batchAdded = false;
    QString m_referrer;
};

TF_Hygl_Add* F_Hygl_Add();
