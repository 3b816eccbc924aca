#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/AppPaths.h"
#include "platform/FormBase.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"
#include "tests/support/DbFixture.h"

namespace {

class KeyForm : public FormBase {
public:
    KeyForm() {
        auto* l = new QVBoxLayout(this);
        for (const char* n : {"edtName", "comKind", "dtpDate", "memNote", "edtLast"}) {
            QWidget* w = nullptr;
            const QString name = QString::fromLatin1(n);
            if (name.startsWith(QLatin1String("edt"))) w = new QLineEdit(this);
            if (name == QLatin1String("comKind")) w = new QComboBox(this);
            if (name == QLatin1String("dtpDate")) w = new QDateEdit(this);
            if (name == QLatin1String("memNote")) w = new QPlainTextEdit(this);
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
    int saves = 0, queries = 0, activations = 0;
};

class FormBaseTest : public HomeFixture {};

TEST_F(FormBaseTest, SharedKeysSaveQueryCloseAndEnterMovesOnOnlyFromInputs) {
    KeyForm form;
    form.show();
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
    } moves[] = {{"edtName", "comKind"}, {"comKind", "dtpDate"}, {"dtpDate", "memNote"}};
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
    EXPECT_EQ(ui->shown(), (QStringList{QStringLiteral("信息提醒|确定要保存吗？"), QStringLiteral("信息提醒|删除？"),
                                        QStringLiteral("系统提示|已保存"), QStringLiteral("|打开")}));
}

TEST_F(FormBaseTest, PathsFromUserDataStayInsideTheirFolder) {
    const QString pictures = AppPaths::path(QStringLiteral("picture"));
    EXPECT_EQ(AppPaths::inside(QStringLiteral("picture"), QStringLiteral("00012.jpg")),
              pictures + QStringLiteral("/00012.jpg"));
    for (const char* bad : {"../velmora.ini", "/etc/passwd", "a/../../x", ""})
        EXPECT_TRUE(AppPaths::inside(QStringLiteral("picture"), QString::fromLatin1(bad)).isEmpty()) << bad;
}

}  // namespace

namespace {

// Chinese captions, receipts and PDFs need a CJK font on the machine (fonts-noto-cjk).
TEST(FontTest, ACjkFontIsInstalledAndCoversChineseText) {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    ASSERT_FALSE(families.isEmpty());
    const QFontMetrics metrics{QFont(families.first())};
    for (const QChar c : QStringLiteral("系统提示进销存"))
        EXPECT_TRUE(metrics.inFont(c)) << families.first().toStdString();
}

}  // namespace
