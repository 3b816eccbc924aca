#pragma once
#include "kit/ListWindow.h"

// The kit's demonstration list: the goods with footer sums, search, layout, export and print.
// It shows the list pattern on real rows and is the first window of the window pictures.
class TF_ListDemo : public ListWindow {
    Q_OBJECT
public:
    explicit TF_ListDemo(QWidget* parent = nullptr);

protected:
    void activated() override;
};
