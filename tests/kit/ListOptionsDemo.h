#pragma once
#include "kit/ListWindow.h"

// The list frame's options on the real purchase tables: receipts ("明细表") with the warehouse box, the
// supplier picker, a keyword and the lines of the current receipt, and goods totals ("汇总表") with the
// class panel and a margin rate; each page has its own period pair and radio buttons switch them.
class TF_ListOptionsDemo : public ListWindow {
    Q_OBJECT
public:
    explicit TF_ListOptionsDemo(QWidget* parent = nullptr);
};
