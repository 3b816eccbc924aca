#pragma once
#include <QString>

#include "platform/FormBase.h"

class QCheckBox;
class QPushButton;
class RegisterWindow;
class FormBuilder;

// The companion dialog of a finance register window, driven by argMode: "add" adds a document,
// "modi" changes the window's current one. A saved add leaves the new number in argMode; any other
// end leaves argMode as it was. Enter, F5 ("确定(F5)") and Esc ("退出(Esc)") are the form base's.
class RegisterDialog : public FormBase {
    Q_OBJECT
public:
    void FormActivate() override;
    // The window whose current row a modify edits; its opener sets it before showing.
    void setSource(RegisterWindow* window) { m_source = window; }
    RegisterWindow* source() const { return m_source; }
    bool adding() const { return m_adding; }

    void btnOKClick();

    QCheckBox* chkDy = nullptr;  // "保存后打印": its state stays between uses
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    explicit RegisterDialog(QWidget* parent = nullptr);
    // "保存后打印", "确定(F5)" and "退出(Esc)" under what the dialog placed.
    void addButtons(FormBuilder& ui);
    virtual void showAdd() = 0;
    virtual void showModify() = 0;
    // Checks and saves (messages shown on refusal, the dialog stays open). On a saved add the new
    // number; on a modify any non-empty text; empty when refused.
    virtual QString save() = 0;

private:
    RegisterWindow* m_source = nullptr;
    bool m_adding = true;
};
