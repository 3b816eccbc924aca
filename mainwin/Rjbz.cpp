/*
 * Builds the help window: a row of tool buttons above two text browsers on tabs. The constructor
 * lays out and connects everything once, and FormActivate sets the starting state: whether the
 * guide button shows, which tab is in front, and what the first browser holds. The click handlers
 * pass control on to other windows or to the desktop's browser, apart from btn_HelpClick, which
 * fills the second tab in place.
 */
#include "mainwin/Rjbz.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/Administration.h"
#include "core/schema/Para.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Mryt.h"
#include "mainwin/About.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "platform/Skins.h"

TF_Rjbz* F_Rjbz() { return Kept<TF_Rjbz>::get(); }

namespace {
// The set-up guide comes with a later folder; its button shows once it is registered.
constexpr const WindowName& kGuideWindow = WindowNames::TF_Guide;
}  // namespace

TF_Rjbz::TF_Rjbz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* bar = new QHBoxLayout;
    // Makes one button and adds it to the bar at once, so the order of the calls below is the
    // order on screen.
    const auto tool = [this, bar](const char* name, const QString& caption, const char* icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(Skins::ThemeIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumWidth(72);
        bar->addWidget(b);
        return b;
    };
    btn_Help = tool("btn_Help", QStringLiteral("软件帮助"), "help-contents");
    btn_Jszc = tool("btn_Jszc", QStringLiteral("技术支持"), "help-browser");
    btn_Guide = tool("btn_Guide", QStringLiteral("使用向导"), "system-run");
    btn_Mryt = tool("btn_Mryt", QStringLiteral("每日一贴"), "dialog-information");
    btn_Sjtx = tool("btn_Sjtx", QStringLiteral("事件提醒"), "appointment-new");
    btn_About = tool("btn_About", QStringLiteral("关于软件"), "help-about");
    btn_Exit1 = tool("btn_Exit1", QStringLiteral("退出"), "application-exit");
    bar->addStretch();
    // Hidden in the delivered layout; nothing shows them.
    btn_Help->hide();
    btn_Sjtx->hide();
    layout->addLayout(bar);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    Web1 = new QTextBrowser(cxPage);
    Web1->setObjectName(QStringLiteral("Web1"));
    Web2 = new QTextBrowser(cxPage);
    Web2->setObjectName(QStringLiteral("Web2"));
    for (QTextBrowser* web : {Web1, Web2}) {
        // Links leave the window for the desktop's browser.
        web->setOpenLinks(false);
        // With setOpenLinks(false) a click only emits anchorClicked, so without this connection
        // links would do nothing.
        Guarded::connect(web, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { Shell::Open(url); });
    }
    // The order of the two addTab calls matters: FormActivate and btn_HelpClick address the tabs
    // by index, 0 for Web1 and 1 for Web2.
    cxPage->addTab(Web1, QStringLiteral("在线帮助"));
    cxPage->addTab(Web2, QStringLiteral("软件帮助"));
    layout->addWidget(cxPage, 1);
    resize(820, 580);

    Guarded::connect(btn_Jszc, &QToolButton::clicked, this, &TF_Rjbz::btn_JszcClick);
    Guarded::connect(btn_Help, &QToolButton::clicked, this, &TF_Rjbz::btn_HelpClick);
    Guarded::connect(btn_Guide, &QToolButton::clicked, this, &TF_Rjbz::btn_GuideClick);
    Guarded::connect(btn_Mryt, &QToolButton::clicked, this, &TF_Rjbz::btn_MrytClick);
    Guarded::connect(btn_About, &QToolButton::clicked, this, &TF_Rjbz::btn_AboutClick);
    Guarded::connect(btn_Sjtx, &QToolButton::clicked, this, &TF_Rjbz::btn_SjtxClick);
    Guarded::connect(btn_Exit1, &QToolButton::clicked, this, &QDialog::reject);
}

// A local file URL, so toLocalFile() in FormActivate gives back the plain path for the existence
// test and the message.
QUrl TF_Rjbz::HelpPage() { return QUrl::fromLocalFile(AppPaths::home() + QStringLiteral("/readme.htm")); }

void TF_Rjbz::FormActivate() {
    // Asked on activation and not in the constructor, so a guide window registered after this
    // window was built still gets its button.
    btn_Guide->setVisible(Openers::IsRegistered(kGuideWindow));
    // Takes back what an earlier btn_HelpClick did: the second tab is hidden again and the first
    // one comes to the front.
    cxPage->setTabVisible(1, false);
    cxPage->setCurrentIndex(0);
    // A missing page is reported in the browser itself with its full path, written with the
    // platform's own separators.
    if (QFileInfo::exists(HelpPage().toLocalFile()))
        Web1->setSource(HelpPage());
    else
        Web1->setPlainText(
            QStringLiteral("帮助文件“%1”不存在！").arg(QDir::toNativeSeparators(HelpPage().toLocalFile())));
}

void TF_Rjbz::btn_JszcClick() { Shell::Open(QUrl(Para::makerUrl)); }

// Brings back the tab that FormActivate hid, then selects it. The single arg() fills both places
// of %1, the link's target and its text, and the escaping keeps a character such as & in the
// address from being read as markup.
void TF_Rjbz::btn_HelpClick() {
    cxPage->setTabVisible(1, true);
    cxPage->setCurrentIndex(1);
    // The viewer shows no web sites: it offers the maker's page to the browser.
    Web2->setHtml(QStringLiteral("<p>技术支持与软件帮助请访问：<a href=\"%1\">%1</a></p>")
                      .arg(Para::makerUrl.toHtmlEscaped()));
}

void TF_Rjbz::btn_GuideClick() { Openers::Show(kGuideWindow); }

void TF_Rjbz::btn_MrytClick() { Modal::Show(*F_Mryt()); }

void TF_Rjbz::btn_AboutClick() { Modal::Show(*F_About()); }

void TF_Rjbz::btn_SjtxClick() { Administration::ShowReminders(); }

#include "moc_Rjbz.cpp"
