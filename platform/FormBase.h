#pragma once
#include <QDialog>

// Base of every window: the shared keys (F5 saves or confirms, Esc closes, F2 queries, Enter moves to
// the next input from line edits, combos, date and spin boxes) and the activation hook.
class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    // Runs each time the opener shows the window (Modal::Show), not after the window's own dialogs.
    virtual void FormActivate() {}

    // An input whose own Enter handler does the work (a barcode box) keeps the focus after Enter
    // instead of moving on, so scan after scan lands in it.
    static void keepFocusOnEnter(QWidget* input);
    // Tab leaves a multi-line input for the next one, as it leaves every other input; an input whose
    // text takes tabs (a template's XML) keeps them with this.
    static void keepTabAsText(QWidget* input);

protected:
    // F5: by default clicks the child button named "btnOK" when there is one.
    virtual void onSaveKey();
    // F2: by default clicks the child button named "btnQuery" when there is one.
    virtual void onQueryKey();

    // Keys the inputs leave unhandled reach the window here; multi-line edits and grid editors
    // consume Enter themselves, so it never arrives from them.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool clickChild(const char* name);
};
