#pragma once
#include <memory>

#include "kit/ListWindow.h"

class QMenu;
class QPushButton;
class Report;

// "解挂": every cashier's held sales of a period with the lines of the chosen one below; F5 recalls the
// chosen hold into the till, F3 deletes it, 打印 previews the list or the chosen hold's lines.
class TF_Posxs_Jg : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Jg(QWidget* parent = nullptr);
    ~TF_Posxs_Jg() override;

    // Both dates today, then the search.
    void FormActivate() override;
    // "解挂F5": the chosen hold becomes the till's open sale and the window closes; a hold another till
    // took meanwhile only reloads the list.
    void btnSaveClick();
    // "删除F3": deletes the chosen hold after the question.
    void btnDelClick();
    // "汇总表(&Y)" and "明细表(&Z)" of "打印".
    void printSummary();
    void printDetail();
    // The report last previewed (tests read what it held).
    const Report& report() const { return *m_report; }

    // Set by a recall for the till: the sale's number and its member's card (empty when not found).
    QString recalledNumber;
    QString recalledCard;

    QMenu* printMenu = nullptr;

protected:
    void activated() override;
    void onSaveKey() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString currentNumber() const;
    void preview(const QString& templateName, const DBO::Rows& rows);
    std::unique_ptr<Report> m_report;
};

TF_Posxs_Jg* F_Posxs_Jg();
