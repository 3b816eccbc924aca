#pragma once
// Windows "created on first use and kept for the run". The window's own header declares the accessor
// and its unit defines it on this template, where the window's class is complete:
//
//     // purchasing/Cgjh.h                 // purchasing/Cgjh.cpp
//     class TF_Cgjh : public ... { ... };  TF_Cgjh* F_Cgjh() { return Kept<TF_Cgjh>::get(); }
//     TF_Cgjh* F_Cgjh();
//
// Every kept window is listed in one registry; KeptRegistry::destroyAll() deletes them (at the end
// of the run, and between tests, so no test sees another's leftovers) and the next F_X() makes a
// fresh one.
#include <QPointer>

class QWidget;

namespace KeptRegistry {
// Lists a kept window (done by Kept<T>::get()).
void add(QWidget* window);
// Deletes every kept window still alive.
void destroyAll();
// How many kept windows are alive.
int count();
}  // namespace KeptRegistry

template <typename T>
class Kept {
public:
    static T* get() {
        if (!s_window) {
            s_window = new T;
            KeptRegistry::add(s_window.data());
        }
        return s_window.data();
    }
    // The window when it exists, without creating it.
    static T* existing() { return s_window.data(); }

private:
    static inline QPointer<T> s_window;
};
