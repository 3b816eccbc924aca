#pragma once
#include <optional>
// Small document kinds on the real tables that prove the document window carries more than the
// purchase receipt: a transfer (no party, two warehouses), a member sale (sale prices), a goods
// receipt (quantities only) and the loss and overflow pair one window switches between. They are
// configurations of the kit, not the windows of those kinds.
#include <QSet>
#include <QStringList>
#include <functional>

#include "kit/doc/DocumentWindow.h"

DocumentKind TransferDemoKind();
DocumentKind MemberSaleDemoKind();
DocumentKind ReceiptDemoKind();
DocumentKind LossDemoKind();
DocumentKind OverflowDemoKind();

// A document window over any of the kinds above: the header takes the kind's party, warehouses,
// date, handler and note (and the amounts when the kind has the money panel); a scan adds one of
// the goods or, when the operator already has a line of it, one more.
class TF_DocDemo : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_DocDemo(DocumentKind kind, QWidget* parent = nullptr);

    void updateCheckShdjYfje() override {}

    QStringList posted;       // the numbers the audits posted, in order
    QSet<QString> refuseFor;  // numbers whose posting refuses
    // The kind's own steps, as a window of the kind would replace them (empty: the base's).
    std::function<bool()> questionsBeforeSave;
    std::function<bool(const QString& number)> questionsBeforeAudit;
    std::function<QString(const DBO::Rows& line, DBO::FieldValues& values)> onLineEdited;
    std::function<bool(const DBO::Rows& goods)> questionsBeforeScan;
    QStringList audits;  // the numbers checkDj reported audited, in order
    int closings = 0;    // how often the window closed
    // A second kind whose documents the pending list also holds, told apart by their prefix.
    std::optional<DocumentKind> otherKind;
    const DocumentKind& kindOf(const QString& number) const override {
        return otherKind && number.startsWith(otherKind->prefix) ? *otherKind : kind();
    }

protected:
    DBO::FieldValues headerValues(const QString& number) override;
    void afterHeaderSaved(const QString&) override {}
    void post(const QString& number) override;
    QString addScannedGoods(const DBO::Rows& goods) override;
    void fillUnsavedVariables() override {}
    bool saveQuestions() override { return questionsBeforeSave ? questionsBeforeSave() : true; }
    bool auditQuestions(const QString& number) override {
        return questionsBeforeAudit ? questionsBeforeAudit(number) : true;
    }
    void closed() override { ++closings; }
    bool scanQuestions(const DBO::Rows& goods) override {
        return questionsBeforeScan ? questionsBeforeScan(goods) : true;
    }
    void audited(const QString& number) override { audits << number; }
    QString lineEdited(const DBO::Rows& line, DBO::FieldValues& values) override {
        return onLineEdited ? onLineEdited(line, values) : DocumentWindow::lineEdited(line, values);
    }
};
