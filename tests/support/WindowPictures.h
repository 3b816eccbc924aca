#pragma once
#include <QString>

class QWidget;

// Opens a window offscreen as its opener would, under the default skin (FormActivate first for a form), lets
// it lay out and paint, and when VELMORA_SHOTS names a folder saves <folder>/<className>.png. Returns false
// (and reports why) when the window could not open.
bool OpenForPicture(QWidget& window, const QString& className, QString* why = nullptr);
// The same for a window the test has activated and filled itself (its activation would empty it).
bool OpenActivatedForPicture(QWidget& window, const QString& className, QString* why = nullptr);
