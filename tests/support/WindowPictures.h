#pragma once
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Opens a window offscreen as its opener would, under the default skin (FormActivate first for a
// form), lets it lay out and paint, and when VELMORA_SHOTS names a folder saves
// <folder>/<className>.png. Returns false (and reports why) when the window could not open.
bool OpenForPicture(QWidget& window, const QString& className, QString* why = nullptr);
// The same for a window the test has activated and filled itself (its activation would empty it).
bool OpenActivatedForPicture(QWidget& window, const QString& className, QString* why = nullptr);

// One row of a test folder's pictures table, the one place where a window gets its picture.
struct WindowPicture {
    QString name;                      // the picture's file name: the class, or class_state
    std::function<QWidget*()> window;  // the window, prepared as the picture shows it
    bool activate = true;              // false: shown as prepared (its activation would undo that)
    // Runs while the window shows under the skin, at its own size (what a shop sees cut or whole).
    std::function<void(QWidget&)> check = nullptr;
    QString skin = {};  // the skin it is shown in; empty: the one applied at login
};
// Takes the table's pictures in order, each checked on its own.
void TakePictures(const std::vector<WindowPicture>& table);
// A window the table made for one picture (not a kept one): deleted after its picture.
QWidget* Owned(QWidget* window);
