/*
 * Tests the shared ground under the program's forms: keyboard handling, prompts, the form builder,
 * guarded slots, file paths and the single-instance lock, plus the machine's Chinese font. Forms
 * are real widgets fed with key events, while dialogs are answered by a script queued on ui
 * beforehand, one entry after the other. Counters in the local forms record which button a key or
 * click reached. The path and lock tests work on real files in the fixture's home folder, where
 * files must exist before permissions are lowered.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "platform/AppPaths.h"
#include "platform/FormBase.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"
#include "platform/Prompt.h"
#include "platform/SingleInstance.h"
#include "tests/support/HomeFixture.h"

namespace {

// The controls are stacked in the order Enter is expected to walk through them. The counters tell
// a button that was merely visited from one that was pressed.
class KeyForm : public FormBase {
public:
    KeyForm() {
        auto* l = new QVBoxLayout(this);
        for (const char* n : {"edtName", "comKind", "btnKind", "chkFlag", "dtpDate", "memNote", "edtLast"}) {
            QWidget* w = nullptr;
            const QString name = QString::fromLatin1(n);
            if (name.startsWith(QLatin1String("edt"))) w = new QLineEdit(this);
            if (name == QLatin1String("comKind")) w = new QComboBox(this);
            if (name == QLatin1String("btnKind")) {
                auto* dots = new QPushButton(QStringLiteral("..."), this);
                // In a QDialog an autoDefault button with the focus is pressed by Enter. Switching
                // that off leaves Enter to the form's own handling, which has to move on without
                // raising picks.
                dots->setAutoDefault(false);
                connect(dots, &QPushButton::clicked, this, [this] { ++picks; });
                w = dots;
            }
            if (name == QLatin1String("chkFlag")) w = new QCheckBox(QStringLiteral("默认"), this);
            if (name == QLatin1String("dtpDate")) w = new QDateEdit(this);
            if (name == QLatin1String("memNote")) w = new QPlainTextEdit(this);
            // Each name in the list matches one of the branches above; a name added without its
            // own branch would reach this line with a null w.
            w->setObjectName(name);
            l->addWidget(w);
        }
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        ok->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, [this] { ++saves; });
        auto* q = new QPushButton(QStringLiteral("查询"), this);
        q->setObjectName(QStringLiteral("btnQuery"));
        q->setAutoDefault(false);
        connect(q, &QPushButton::clicked, this, [this] { ++queries; });
        l->addWidget(ok);
        l->addWidget(q);
    }
    void FormActivate() override { ++activations; }
    template <typename T>
    T* w(const char* name) {
        return findChild<T*>(QString::fromLatin1(name));
    }
    int saves = 0, queries = 0, activations = 0, picks = 0;
};

class FormBaseTest : public HomeFixture {};

TEST_F(FormBaseTest, SharedKeysSaveQueryCloseAndEnterMovesOnFromEveryControlButAMemoWhichTabLeaves) {
    KeyForm form;
    form.show();
    // Qt reports a focus widget only within the active window, so without this the focusWidget
    // checks below would see null.
    QApplication::setActiveWindow(&form);
    auto* name = form.w<QLineEdit>("edtName");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_F5);
    QTest::keyClick(name, Qt::Key_F2);
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.queries, 1);

    const struct {
        const char* from;
        const char* to;
    } moves[] = {{"edtName", "comKind"},
                 {"comKind", "btnKind"},
                 {"btnKind", "chkFlag"},
                 {"chkFlag", "dtpDate"},
                 {"dtpDate", "memNote"}};
    for (const auto& m : moves) {
        QWidget* from = form.w<QWidget>(m.from);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), m.to) << m.from;
    }
    // a multi-line edit keeps Enter
    auto* memo = form.w<QPlainTextEdit>("memNote");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(form.saves, 1);
    // ...but Tab leaves it for the next input, as it leaves every other one; a tab is never typed
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(QApplication::focusWidget(), form.w<QLineEdit>("edtLast"));
    // a template's text takes the tab it is typed with
    FormBase::keepTabAsText(memo);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n\t"));
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // Enter walks past the "…" button and the check box without pressing or ticking them
    EXPECT_EQ(form.picks, 0);
    EXPECT_FALSE(form.w<QCheckBox>("chkFlag")->isChecked());
    // a box with its own Enter handler (a barcode box) keeps the focus for the next scan
    auto* last = form.w<QLineEdit>("edtLast");
    FormBase::keepFocusOnEnter(last);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_EQ(form.saves, 1);

    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(FormBaseTest, ModalShowRunsFormActivateEachTimeTheOpenerShowsIt) {
    KeyForm form;
    form.setObjectName(QStringLiteral("TF_Key"));
    ui->modal(QStringLiteral("TF_Key"), [](QDialog&) { return int(QDialog::Accepted); });
    ui->modal(QStringLiteral("TF_Key"), [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(Modal::Show(form), QDialog::Accepted);
    EXPECT_EQ(Modal::Show(form), QDialog::Rejected);
    EXPECT_EQ(form.activations, 2);
}

TEST_F(FormBaseTest, ScriptedPromptsAnswerInOrderWithTheirCaptions) {
    ui->ask(true, QStringLiteral("确定要保存吗？")).ask(false).info().choose(QStringLiteral("/tmp/a.xlsx"));
    EXPECT_TRUE(Prompt::Ask(QStringLiteral("确定要保存吗？")));
    EXPECT_FALSE(Prompt::Ask(QStringLiteral("删除？")));
    Prompt::Info(QStringLiteral("已保存"));
    EXPECT_EQ(Prompt::OpenFile(QStringLiteral("打开"), {}, {}), QStringLiteral("/tmp/a.xlsx"));
    // Records read caption|text. Questions and notices differ in caption, and the file dialog
    // leaves the first part empty with its title in the second.
    EXPECT_EQ(ui->shown(),
              (QStringList{QStringLiteral("信息提醒|确定要保存吗？"), QStringLiteral("信息提醒|删除？"),
                           QStringLiteral("系统提示|已保存"), QStringLiteral("|打开")}));
}

TEST_F(FormBaseTest, EnterAnswersTheFirstButtonEscTheLastInChinese) {
    // Six keys serve six prompts: Enter gives yes and Escape no, then Yes and Cancel on the
    // three-way question, and either key closes a notice. The finished check then shows that no
    // queued key was left over.
    ui->enter(QStringLiteral("单据保存后处于未审核状态，是否确认保存？")).esc().enter().esc().enter().esc();
    EXPECT_TRUE(Prompt::Ask(QStringLiteral("单据保存后处于未审核状态，是否确认保存？")));
    EXPECT_FALSE(Prompt::Ask(QStringLiteral("删除？")));
    EXPECT_EQ(Prompt::AskYesNoCancel(QStringLiteral("保存修改？")), Prompt::Answer::Yes);
    EXPECT_EQ(Prompt::AskYesNoCancel(QStringLiteral("保存修改？")), Prompt::Answer::Cancel);
    Prompt::Info(QStringLiteral("已保存"));
    Prompt::Info(QStringLiteral("已保存"));
    EXPECT_TRUE(ui->finished());

    // The standard buttons speak Chinese.
    const auto box =
        Prompt::MessageBox({Prompt::Kind::AskYesNoCancel, Prompt::kAskCaption, QStringLiteral("?"), {}, {}});
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    texts.sort();
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), "取消|否(&N)|是(&Y)");
}

TEST_F(FormBaseTest, PathsFromUserDataStayInsideTheirFolder) {
    const QString pictures = AppPaths::path(QStringLiteral("picture"));
    EXPECT_EQ(AppPaths::inside(QStringLiteral("picture"), QStringLiteral("00012.jpg")),
              pictures + QStringLiteral("/00012.jpg"));
    // "a/../../x" enters one folder and climbs two, ending beside picture and not in it. The empty
    // name would mean the folder itself. Each of these must come back as an empty path.
    for (const char* bad : {"../velmora.ini", "/etc/passwd", "a/../../x", ""})
        EXPECT_TRUE(AppPaths::inside(QStringLiteral("picture"), QString::fromLatin1(bad)).isEmpty()) << bad;

    // symbolic links inside the folder: only those that stay inside it may be followed
    QTemporaryDir outside;
    QDir().mkpath(pictures + QStringLiteral("/sub"));
    // The first argument is the target and the second the link. out leads to another folder,
    // ini.jpg to a file one level above picture, and dangling.jpg to a file that does not exist
    // yet, which counts as outside all the same because writing through the link would create it
    // there.
    QFile::link(outside.path(), pictures + QStringLiteral("/out"));
    QFile::link(home() + QStringLiteral("/velmora.ini"), pictures + QStringLiteral("/ini.jpg"));
    QFile::link(outside.path() + QStringLiteral("/not-yet"), pictures + QStringLiteral("/dangling.jpg"));
    QFile::link(pictures + QStringLiteral("/sub"), pictures + QStringLiteral("/same"));
    for (const char* bad : {"out/a.jpg", "out", "ini.jpg", "dangling.jpg"})
        EXPECT_TRUE(AppPaths::inside(QStringLiteral("picture"), QString::fromLatin1(bad)).isEmpty()) << bad;
    // The path comes back as it was asked for, with same in it, not resolved to sub.
    EXPECT_EQ(AppPaths::inside(QStringLiteral("picture"), QStringLiteral("same/a.jpg")),
              pictures + QStringLiteral("/same/a.jpg"));

    // the folder itself may be a link (pictures kept on another disk)
    QFile::link(pictures, home() + QStringLiteral("/linked"));
    EXPECT_EQ(AppPaths::inside(QStringLiteral("linked"), QStringLiteral("sub/b.jpg")),
              home() + QStringLiteral("/linked/sub/b.jpg"));
}

class SingleInstanceTest : public HomeFixture {
protected:
    // The lock is expected under a dot, the program name and .lock, in the folder handed to
    // SingleInstance. If the two drift apart, the prepared files are no longer looked at.
    QString lockFile() const { return home() + QStringLiteral("/.SennaroTest.lock"); }
    void writeLock(const QByteArray& bytes, int secondsAgo) {
        QFile f(lockFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Buffered bytes written later, on close, would set the modification time to now and undo
        // the ageing in the next statement, so they go to disk first.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
};

TEST_F(SingleInstanceTest, ALockWithoutAReadableOwnerIsTakenOverOnceItIsOld) {
    using R = SingleInstance::Result;
    // Age decides when the owner cannot be read: an empty file 600 seconds old is a leftover and
    // is taken over, while the same file at 0 seconds may belong to a copy just starting. The dead
    // owner has a readable entry with this machine's host name, so that its process can be looked
    // up here.
    const struct {
        const char* what;
        QByteArray bytes;
        int secondsAgo;
        R expected;
    } cases[] = {
        {"empty, after a power cut", "", 600, R::Taken},
        {"garbage, after a power cut", QByteArray("\x00\x7f\xffzz\n", 6), 600, R::Taken},
        {"a dead owner", "999999999\nvelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n", 600, R::Taken},
        {"empty, being written this moment", "", 0, R::HeldByAnother},
    };
    for (const auto& c : cases) {
        writeLock(c.bytes, c.secondsAgo);
        SingleInstance guard(QStringLiteral("SennaroTest"), home());
        EXPECT_EQ(guard.tryLock(), c.expected) << c.what;
    }
    // The last row leaves a fresh empty lock in place, which would make first report HeldByAnother
    // too.
    QFile::remove(lockFile());
    SingleInstance first(QStringLiteral("SennaroTest"), home());
    ASSERT_EQ(first.tryLock(), R::Taken);
    SingleInstance second(QStringLiteral("SennaroTest"), home());
    EXPECT_EQ(second.tryLock(), R::HeldByAnother);
}

TEST_F(SingleInstanceTest, AHomeThatCannotBeWrittenIsNotMistakenForAnotherCopy) {
    const QString readOnly = home() + QStringLiteral("/ro");
    QDir().mkpath(readOnly);
    // the lock of a run that ended, left behind before the home became read-only
    QFile stale(readOnly + QStringLiteral("/.SennaroStale.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999999\nvelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    // The bits for others let a different user pass through home and read ro, but not write there.
    // This comes after the stale lock was created, which needed write access.
    QFile::setPermissions(home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // Root ignores permission bits and would find the folder writable. The block ends the
        // reduced rights before the permissions are put back.
        WithoutRootRights unprivileged;
        SingleInstance guard(QStringLiteral("SennaroTest"), readOnly);
        // The same result is expected for a lock that cannot be created, a folder that cannot be
        // created and a dead run's lock that cannot be replaced.
        EXPECT_EQ(guard.tryLock(), SingleInstance::Result::Unwritable);
        SingleInstance uncreatable(QStringLiteral("SennaroTest"), readOnly + QStringLiteral("/new"));
        EXPECT_EQ(uncreatable.tryLock(), SingleInstance::Result::Unwritable);
        SingleInstance leftBehind(QStringLiteral("SennaroStale"), readOnly);
        EXPECT_EQ(leftBehind.tryLock(), SingleInstance::Result::Unwritable);
    }
    // Without write permission on the folder, the files inside could not be deleted when the home
    // is cleared away.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A form built with the builder: named controls, caption rows in one grid, buttons in the bar, and
// slots connected through the guard.
class BuiltForm : public FormBase {
public:
    BuiltForm() {
        FormBuilder ui(this);
        dateCg = ui.make<QDateEdit>("dateCg");
        edtSn = ui.make<QLineEdit>("edtSn");
        ui.row(QStringLiteral("开单日期："), dateCg);
        // This button is added between two rows, yet the rows must still land in one grid and the
        // button below them.
        btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
        ui.row(QStringLiteral("单号："), edtSn);
        btnOK = ui.button("btnOK", QStringLiteral("确定"));
        Guarded::connect(btnSave, &QPushButton::clicked, this, &BuiltForm::btnSaveClick);
        Guarded::connect(edtSn, &QLineEdit::textChanged, this, [this](const QString& t) { seen << t; });
        Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { ++oks; });
    }
    void btnSaveClick() {
        // Counting comes before the check, so a click that ends in the exception is included in
        // saves.
        ++saves;
        if (edtSn->text().isEmpty()) throw std::runtime_error("单号不能为空！");
    }
    QDateEdit* dateCg;
    QLineEdit* edtSn;
    QPushButton* btnSave;
    QPushButton* btnOK;
    QStringList seen;
    int saves = 0, oks = 0;
};

TEST_F(FormBaseTest, TheBuilderNamesAndPlacesControls) {
    BuiltForm form;
    EXPECT_EQ(form.findChild<QDateEdit*>(QStringLiteral("dateCg")), form.dateCg);
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("btnSave"))->text(), QStringLiteral("保存(F5)"));
    EXPECT_FALSE(form.btnSave->autoDefault());

    // Both rows share one grid, caption left of its field; the buttons sit below them in call order.
    auto* grid = form.findChild<QGridLayout*>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->rowCount(), 2);
    auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(1, 0)->widget());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("单号："));
    EXPECT_EQ(caption->buddy(), form.edtSn);
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), form.edtSn);
    // Positions are settled only when the layout runs, so the form is shown before y and x are
    // compared.
    form.show();
    EXPECT_GT(form.btnSave->y(), form.edtSn->y());
    EXPECT_LT(form.btnSave->x(), form.btnOK->x());
}

TEST_F(FormBaseTest, AThrowingSlotIsShownUnderTheSystemCaptionAndTheProgramGoesOn) {
    BuiltForm form;
    form.show();
    QApplication::setActiveWindow(&form);
    ui->info(QStringLiteral("单号不能为空！"));
    // F5 goes by the control name btnOK, not by the caption of btnSave that mentions F5, so this
    // raises oks and leaves saves alone.
    QTest::keyClick(form.edtSn, Qt::Key_F5);  // btnOK
    form.btnSave->click();
    EXPECT_EQ(ui->shown(), QStringList{QStringLiteral("系统提示|单号不能为空！")});
    EXPECT_EQ(form.saves, 1);
    EXPECT_EQ(form.oks, 1);
    EXPECT_TRUE(exitRequests().empty());

    // still running: the next click and a slot taking the signal's argument work as before
    QTest::keyClicks(form.edtSn, QStringLiteral("A1"));
    // edtSn now holds A1, so the slot no longer throws: saves reaches 2 and no second message is
    // added. Typing two letters fired textChanged twice, giving A and then A1.
    form.btnSave->click();
    EXPECT_EQ(form.saves, 2);
    EXPECT_EQ(form.seen, (QStringList{QStringLiteral("A"), QStringLiteral("A1")}));
    EXPECT_EQ(ui->shown().size(), 1);
}

}  // namespace

namespace {

// Chinese captions, receipts and PDFs need a CJK font on the machine (fonts-noto-cjk).
TEST(FontTest, ACjkFontIsInstalledAndCoversChineseText) {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // families.first() needs a non-empty list, so the test stops here on a machine without such a
    // font.
    ASSERT_FALSE(families.isEmpty());
    const QFontMetrics metrics{QFont(families.first())};
    for (const QChar c : QStringLiteral("系统提示进销存"))
        EXPECT_TRUE(metrics.inFont(c)) << families.first().toStdString();
}

}  // namespace
