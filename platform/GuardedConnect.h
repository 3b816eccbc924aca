#pragma once
// Every window connects its handlers through Guarded::connect. Qt documents an exception that
// crosses its signal code as undefined behaviour, so the slot runs inside a try block and a
// std::exception goes to the application's handler (shown under "系统提示"); the program goes on.
//
//     Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_X::btnSaveClick);
//     Guarded::connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
//
// As with QObject::connect, the slot may take fewer arguments than the signal gives.
#include <QObject>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Guarded {

// Hands a caught exception to the application's handler.
void report(const std::exception& e);

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocablePrefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

template <typename F, typename Tuple, std::size_t... I>
void callWith(F& f, Tuple& args, std::index_sequence<I...>) {
    std::invoke(f, std::get<I>(args)...);
}

// Calls `f` with the longest prefix of the signal's arguments it accepts.
template <std::size_t N, typename F, typename Tuple>
void callPrefix(F& f, Tuple& args) {
    if constexpr (invocablePrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        callWith(f, args, std::make_index_sequence<N>{});
    } else if constexpr (N > 0) {
        callPrefix<N - 1>(f, args);
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
    }
}

template <typename F>
auto guard(F&& slot) {
    return [f = std::forward<F>(slot)](auto&&... args) mutable {
        auto tuple = std::forward_as_tuple(args...);
        try {
            callPrefix<sizeof...(args)>(f, tuple);
        } catch (const std::exception& e) {
            report(e);
        }
    };
}

}  // namespace detail

// `slot` is a member function of `context`, or a functor or lambda run in the context of `context`
// (disconnected when it is destroyed).
template <typename Sender, typename Signal, typename Context, typename Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, Context* context, Slot&& slot,
                                Qt::ConnectionType type = Qt::AutoConnection) {
    if constexpr (std::is_member_function_pointer_v<std::decay_t<Slot>>) {
        auto call = [context, slot](auto&&... args) -> decltype(std::invoke(slot, context, args...)) {
            return std::invoke(slot, context, args...);
        };
        return QObject::connect(sender, signal, context, detail::guard(std::move(call)), type);
    } else {
        return QObject::connect(sender, signal, context, detail::guard(std::forward<Slot>(slot)), type);
    }
}

}  // namespace Guarded
