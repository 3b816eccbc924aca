#pragma once
#include <QString>
#include <functional>
#include <utility>

class QWidget;

// Runs a call that may block for long (a network peer) on a worker thread while the user-interface
// thread shows a small modal note and keeps painting. The note takes no input and cannot be closed,
// so nothing else happens in the program until the call returns. An exception thrown by the call is
// rethrown on the caller's thread.
namespace BusyWait {

void run(const QString& text, const std::function<void()>& work);

template <class T>
T call(const QString& text, const std::function<T()>& work) {
    T result{};
    run(text, [&] { result = work(); });
    return result;
}

// Called on the user-interface thread with the note once it shows (tests look at it there).
// nullptr removes the observer. Returns the previous one.
using Observer = std::function<void(QWidget& note)>;
Observer setObserver(Observer observer);

}  // namespace BusyWait
