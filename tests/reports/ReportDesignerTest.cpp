/*
 * Drives the template designer through the windows that open it and compares what it shows with
 * the template files on disk. Each test queues an answer for the modal designer first and then
 * clicks the opening button, so the checks inside the lambda run while that click is still in
 * progress. ReportsFixture installs the templates beforehand; the copies under ":/report/" serve
 * as the reference for what was shipped. Saving, refusing, previewing and falling back to a
 * default are told apart by reading the file again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "core/state/CommArgs.h"
#include "kit/report/ReportTemplate.h"
#include "masterdata/Tmdy.h"
#include "platform/AppPaths.h"
#include "platform/Modal.h"
#include "reports/Bbsj.h"
#include "reports/ReportDesigner.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class ReportDesignerTest : public ReportsFixture {
protected:
    // Yields an empty array when the file can't be opened, so a missing file and an empty one look
    // alike to the caller.
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Points to the installed, editable copy, not to the resource of the same name. The name has
    // to be plain Latin-1.
    static QString reportFile(const char* name) {
        return AppPaths::path(QStringLiteral("report/") + QString::fromLatin1(name));
    }
};

// Goes through all buttons of the report list and collects the file each one opens; the set drops
// duplicates, so 42 names from 42 buttons prove that no two share a template.
TEST_F(ReportDesignerTest, EveryButtonOpensAShippedTemplateAndTheCashierDetail58OpensItsOwn) {
    Person p(F_Bbsj());
    const QList<QPushButton*> buttons = F_Bbsj()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 42);
    QSet<QString> files;
    for (QPushButton* b : buttons) {
        // Filled by reference inside the answer below and read only after the click has returned.
        QString opened, shown;
        ui->modal(QStringLiteral("TF_ReportDesigner"), [&](QDialog&) {
            opened = F_ReportDesigner()->fileName();
            shown = Person::shown(F_ReportDesigner()->findChild<QWidget*>(QStringLiteral("memXml")));
            return int(QDialog::Rejected);
        });
        p.click(b);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/report/") + opened)) << b->text().toStdString();
        // The editor must show the installed file byte for byte, encoded as UTF-8.
        EXPECT_EQ(shown.toUtf8(), fileBytes(AppPaths::path(QStringLiteral("report/") + opened)));
        files << opened;
        if (b->text() == QStringLiteral("POS收银员明细58)")) {
            EXPECT_EQ(opened, QStringLiteral("possyymx58.fr3"));
        }
    }
    EXPECT_EQ(files.size(), 42);
    // Holds even if the caption compared in the loop changes and that branch is never entered.
    EXPECT_TRUE(files.contains(QStringLiteral("possyymx58.fr3")));
}

// Walks one designer session through a good save, a refused save, a preview of broken text and
// leaving without saving. The steps build on each other: the refusal can only be told from the
// file because the good edit was saved before it.
TEST_F(ReportDesignerTest, AnEditIsSavedAndPreviewedWithTheNewestReceiptABrokenOneIsRefused) {
    const QString path = reportFile("cgjh.fr3");
    const QString edited = QStringLiteral(
        "<report title=\"样张\"><page size=\"A4\"/><band type=\"masterData\" height=\"6\">"
        "<text x=\"0\" y=\"0\" w=\"80\" h=\"6\">[Q_GoodsPrin.\"g_name\"] 样张</text></band></report>");
    ui->modal(QStringLiteral("TF_ReportDesigner"), [&](QDialog& d) {
        TF_ReportDesigner* w = F_ReportDesigner();
        Person p(&d);
        // The later of the two receipts in ReportsFixture; its only line is 安吉白茶, while 西湖龙井
        // belongs to the older one and must not appear.
        EXPECT_EQ(w->sampleNumber(), QStringLiteral("CJ24030210001"));
        EXPECT_TRUE(w->previewPages().plainText().contains(QStringLiteral("安吉白茶")));
        EXPECT_FALSE(w->previewPages().plainText().contains(QStringLiteral("西湖龙井")));

        p.type(QStringLiteral("memXml"), edited);
        p.press(Qt::Key_F5);
        EXPECT_EQ(fileBytes(path), edited.toUtf8());
        const QString page = w->previewPages().plainText();
        // The bracketed field is replaced by the goods name and the literal text after it is kept,
        // giving "安吉白茶 样张".
        EXPECT_TRUE(page.contains(QStringLiteral("安吉白茶 样张"))) << page.toStdString();

        // Cut short: refused with the reason, the saved file and the last good preview stay.
        ui->info();
        p.type(QStringLiteral("memXml"), QStringLiteral("<report title=\"x\"><band type=\"masterData\""));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui->lastText().contains(QStringLiteral("没有保存"))) << ui->lastText().toStdString();
        EXPECT_EQ(fileBytes(path), edited.toUtf8());
        // Previewing the broken text reports the format error in the status line and leaves the
        // last good pages standing.
        p.click(QStringLiteral("btnPreview"));
        EXPECT_TRUE(w->previewPages().plainText().contains(QStringLiteral("样张")));
        EXPECT_EQ(p.shown(QStringLiteral("lblStatus")).contains(QStringLiteral("格式不正确")), true);

        // Leaving with the broken edit asks; "否" drops it.
        ui->askYesNoCancel(Prompt::Answer::No, QStringLiteral("模板已修改，是否保存？"));
        p.press(Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    // Everything queued above runs inside this click.
    Person(F_Bbsj()).click(QStringLiteral("btnCgjh"));
    EXPECT_TRUE(ui->finished());
    // Answering "否" must leave the earlier good save in place.
    EXPECT_EQ(fileBytes(path), edited.toUtf8());
    // A preview is no print: the operation log says nothing of one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_log WHERE log_note LIKE ?", {QStringLiteral("%打印%")}), 0);
}

// Covers both starting points for a file that isn't there: a shipped default of the same name, or
// an empty page when there is none.
TEST_F(ReportDesignerTest, TheLabelWindowEditsTxmAndAMissingTemplateStartsFromTheDefault) {
    const QString path = reportFile("txm.fr3");
    // Asserted, since with the installed file still present the fallback would not be reached.
    ASSERT_TRUE(QFile::remove(path));
    Person label(F_Tmdy());
    ui->modal(QStringLiteral("TF_ReportDesigner"), [&](QDialog& d) {
        Person p(&d);
        EXPECT_EQ(F_ReportDesigner()->fileName(), QStringLiteral("txm.fr3"));
        EXPECT_EQ(p.shown(QStringLiteral("memXml")).toUtf8(), fileBytes(QStringLiteral(":/report/txm.fr3")));
        EXPECT_TRUE(p.shown(QStringLiteral("lblStatus")).contains(QStringLiteral("默认模板")));
        p.press(Qt::Key_Escape);  // nothing changed: no question
        return d.result();
    });
    label.click(QStringLiteral("btnSet"));
    EXPECT_TRUE(ui->finished());
    // Looking at the default and leaving does not write it to disk.
    EXPECT_FALSE(QFile::exists(path));

    // A name without a shipped default starts as an empty A4 portrait page; saving creates the file.
    ui->modal(QStringLiteral("TF_ReportDesigner"), [&](QDialog& d) {
        Person p(&d);
        const ReportModel::PreparedReport& pages = F_ReportDesigner()->previewPages();
        EXPECT_EQ(pages.paperName, QStringLiteral("A4"));
        EXPECT_FALSE(pages.landscape);
        // Saves without any typing, so an untouched new page must be written as well.
        p.press(Qt::Key_F5);
        return d.result();
    });
    {
        // The file name reaches the designer through argExtra; the block ends the guard as soon as
        // the window has closed.
        Comm::ArgGuard args(Comm::argExtra, QStringLiteral("newlist.fr3"));
        Modal::Show(*F_ReportDesigner());
    }
    ReportModel::ReportTemplate saved;
    EXPECT_TRUE(ReportModel::LoadTemplate(reportFile("newlist.fr3"), saved, nullptr));
    // A4 portrait in millimetres, width first.
    EXPECT_EQ(saved.paper, QSizeF(210, 297));
}

}  // namespace
