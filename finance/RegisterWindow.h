#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "kit/ListWindow.h"

class RegisterDialog;
class Report;

// What a finance register window states of its own; the frame does the rest: the period, party and
// key search, add and modify through its companion dialog, delete, audit one and all, cancel, the
// one-document preview and the list print, the right-click items and the keys.
struct RegisterSpec {
    QString className, title;
    QSize size{1000, 560};
    // The register table and the fields the frame reads of a row.
    QString table = QStringLiteral("jxc_ysyfk_dj");
    QString numberField = QStringLiteral("gl_djh");
    QString checkField = QStringLiteral("k_check");
    QString idField = QStringLiteral("id");
    // The right (module, position) that enables "审核全部" and the right-click audit and cancel.
    QString rightModule = QStringLiteral("wlzk");
    int auditRight = 0;
    // The query bar: the party field with its picker (the party slot decides) and the key field.
    ReportParty party;
    QString partyMissing;  // "请选择客户！": add without a picked party
    ReportText key;
    std::function<QString(ReportSearch&)> statement;
    std::vector<GridColumn> columns;
    QStringList amountColumns;  // given the amount display and footer formats at activation
    QString askAudit, askCancel, askDelete;
    bool askCancelFirst = false;  // the cancel asks before re-reading the flag, else after
    // The window's routines: audit a pending number (false: the database held it audited), cancel an
    // audited one (false: the database held it pending), delete a pending row by id (false: gone or
    // audited meanwhile). Each is its own transaction.
    std::function<bool(const QString& number)> audit;
    std::function<bool(const QString& number)> cancel;
    std::function<bool(qint64 id)> remove;
    std::function<RegisterDialog*()> dialog;
    // The one document and the list as they preview.
    std::function<void(const QString& number, Report&)> document;
    std::function<void(Report&)> list;
    bool printsEmptyList = true;
};

// The finance register frame on the list window: one list of the documents of the period, newest
// first, pending and audited together.
class RegisterWindow : public ListWindow {
    Q_OBJECT
public:
    RegisterWindow(RegisterSpec config, QWidget* parent = nullptr);

    const RegisterSpec& registerSpec() const { return m_reg; }
    QLineEdit* partyEdit() const;
    QLineEdit* keyEdit() const;
    // The party slot the picker fills (argKhSn or argGhsSn).
    QString partySlot() const;
    QString currentNumber() const { return currentText(m_reg.numberField); }
    bool currentAudited() const;
    bool mayAudit() const;

    void addDocument();     // "增加"
    void modifyDocument();  // "修改", a double-click
    bool deleteDocument();  // "删除"; true when it deleted
    void auditAll();        // "审核全部"
    void auditOrCancel();   // the right-click "审核(&Z)" / "取消审核(&Z)"
    // Audits `number` when the list holds it: the database's flag decides; the list is read again.
    bool checkDJ(const QString& number);
    // Cancels the audit of the current row.
    void unCheck();
    // Previews one document by its number.
    void prinDj(const QString& number);
    void viewDocument();   // "查看单据"
    void printRegister();  // "打印"
    // What the one document and the list preview.
    void prepareDocument(const QString& number, Report& report) const;
    void prepareList(Report& report) const;

protected:
    void activated() override;

private:
    bool listed(const QString& number) const;
    void reloadList();
    RegisterSpec m_reg;
};
