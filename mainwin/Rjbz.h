#pragma once
#include <QUrl>

#include "platform/FormBase.h"

class QTabWidget;
class QTextBrowser;
class QToolButton;

// "软件帮助": the help hub: the shipped help page, the maker's support page, the tip of the day and the about
// box.
class TF_Rjbz : public FormBase {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget* parent = nullptr);
    void FormActivate() override;

    // The help page of the program home; F1 of the main window opens the same file.
    static QUrl HelpPage();

    void btn_JszcClick();
    void btn_HelpClick();
    void btn_GuideClick();
    void btn_MrytClick();
    void btn_AboutClick();
    void btn_SjtxClick();

    QToolButton* btn_Jszc = nullptr;
    QToolButton* btn_Guide = nullptr;
    QToolButton* btn_Mryt = nullptr;
    QToolButton* btn_About = nullptr;
    QToolButton* btn_Exit1 = nullptr;
    QToolButton* btn_Help = nullptr;
    QToolButton* btn_Sjtx = nullptr;
    QTabWidget* cxPage = nullptr;
    QTextBrowser* Web1 = nullptr;
    QTextBrowser* Web2 = nullptr;
};

TF_Rjbz* F_Rjbz();
