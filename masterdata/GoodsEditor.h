#pragma once
// The one editor behind 增加商品 and 修改商品: the same controls, class panel, pick-list combos,
// commission, 2-D code scan and picture commands; the differences (opening stock, scan box, code
// hint and lock, field limits, the same-class commission, the checks' wordings and the save itself)
// are the subclasses' configuration.
#include <QString>

#include "masterdata/GoodsEdit.h"
#include "masterdata/PickList.h"
#include "platform/FormBase.h"

class GoodsClassTree;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class GoodsEditor : public FormBase, public PickListUser {
    Q_OBJECT
public:
    using GoodsEntry = MasterData::GoodsEntry;
    struct Config {
        bool isNew = true;
        QString objectName, caption, caller;  // caller: the argCaller value while open
        int makerLimit = 60, remarkLimit = 200;
    };
    GoodsEditor(const Config& config, QWidget* parent);

    void refillPickList(PickKind kind, const QString& preset) override;

    // The form as the save checks and writes take it, and back.
    GoodsEntry entry() const;
    void setEntry(const GoodsEntry& e);

    void btnSaveClick();
    void showClassPanel();
    void btnClassOKClick();  // 确认 or a double click in the class panel
    void barcodeRule();
    void commissionTypeChanged();
    void ComDwChange();
    void scanTwoDimensionalCode();
    virtual void browsePicture();
    void clearPicture();

    // ---- controls (the given names) ----
    QLineEdit* gc_name = nullptr;
    QPushButton* btnClass = nullptr;
    QLineEdit* g_sn = nullptr;
    QLineEdit* g_sptm = nullptr;
    QLineEdit* g_name = nullptr;
    QComboBox* comGgxh = nullptr;
    QComboBox* ComDw = nullptr;
    QComboBox* comColor = nullptr;
    QPushButton* btnGgxh = nullptr;
    QPushButton* btnColor = nullptr;
    NumberEdit* g_zdkc = nullptr;
    NumberEdit* g_jj = nullptr;
    NumberEdit* g_sj = nullptr;
    NumberEdit* g_lsj = nullptr;
    QComboBox* comTcbl = nullptr;
    QLabel* lTctxt = nullptr;
    NumberEdit* tTcbl = nullptr;
    QLabel* lTcbl = nullptr;
    NumberEdit* g_kc = nullptr;
    QFrame* RzPanel_Ck = nullptr;
    QComboBox* comCk = nullptr;
    QLineEdit* g_sccs = nullptr;
    QLineEdit* g_bz = nullptr;
    QCheckBox* chkGdcbj = nullptr;
    QCheckBox* chkAlert = nullptr;
    QCheckBox* chkTclb = nullptr;  // modification only
    QLineEdit* tewm = nullptr;     // new goods only
    QLabel* Image_Pic = nullptr;
    QLineEdit* tpic = nullptr;
    QToolButton* btnUpload = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QFrame* RzPanel_Class = nullptr;
    GoodsClassTree* classTree = nullptr;

protected:
    // Runs after the checks passed; the subclass writes.
    virtual void save(const GoodsEntry& e) = 0;
    // After a class was taken from the panel (new goods: the automatic code).
    virtual void classTaken() {}
    // The picture commands: the main part of 操作 and 拍照.
    virtual void pictureMainClick() = 0;
    virtual void takePhoto() = 0;
    // Whether the stored picture may be deleted by 清除, and which file that is (empty: none).
    virtual QString clearablePhoto() const = 0;

    // Activation steps both editors share: argCaller, lists, panel hidden, retail price and rights.
    // False when there is nothing to work with (a message was shown).
    bool prepare();
    void clearInputs();
    void selectFirstClass();
    void fillPickList(PickKind kind);
    // Shows the picture file (empty or unreadable: no picture).
    void showPicture(const QString& path);
    // Files the chosen picture (tpic) as the code's picture; the reason is shown when it fails.
    void fileChosenPicture(const QString& code);
    // Shows the photo dialog with argExtra = stem and returns its answer (empty: no picture).
    QString runPhotoDialog(const QString& stem);
    void done(int result) override;
    void onSaveKey() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const Config m_config;
    QString m_gcSn, m_gcCid;  // the class in force
    QString m_classCid;       // class number of the barcode rule (the class last taken)
    int m_id = 0;
    QString m_loadedSn;

private:
    void buildForm();
    QString m_callerBefore;
};
