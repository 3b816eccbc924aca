/*
 * Builds the about box once in the constructor and fills in its link each time FormActivate runs.
 * A click on the link opens the help page through Shell, and a click on the picture closes the box
 * through eventFilter.
 */
#include "mainwin/About.h"

#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "core/schema/Para.h"
#include "kit/Banner.h"
#include "kit/Kept.h"
#include "platform/AppPaths.h"
#include "platform/GuardedConnect.h"
#include "platform/Shell.h"

TF_About* F_About() { return Kept<TF_About>::get(); }

TF_About::TF_About(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_About"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    Image1 = Banner::make(this, QStringLiteral("Image1"),
                          QStringLiteral("用品进销存管理系统 ") + Para::versionText);
    Image1->installEventFilter(this);
    layout->addWidget(Image1);
    auto* maker = new QLabel(Para::makerFullName + QStringLiteral("  电话：") + Para::makerPhone, this);
    maker->setAlignment(Qt::AlignCenter);
    layout->addWidget(maker);
    homeUrl = new QLabel(this);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setAlignment(Qt::AlignCenter);
    Guarded::connect(homeUrl, &QLabel::linkActivated, this,
                     [](const QString& link) { Shell::Open(QUrl(link)); });
    layout->addWidget(homeUrl);
    // Ties the window's size to its content, so it adapts when FormActivate sets the link text and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_About::FormActivate() {
    // The maker's address is shown; the link leads to the help page shipped in the program home.
    const QString help = QUrl::fromLocalFile(AppPaths::home() + QStringLiteral("/readme.htm")).toString();
    // Both values go into HTML, so characters such as & or a quote must be escaped to keep the tag
    // whole.
    homeUrl->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(help.toHtmlEscaped(), Para::makerUrl.toHtmlEscaped()));
}

bool TF_About::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the handling of this release; everything else goes on to the base class.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return FormBase::eventFilter(watched, event);
}

#include "moc_About.cpp"
