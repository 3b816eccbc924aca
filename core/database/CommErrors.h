#pragma once
#include <QString>
#include <stdexcept>

#include "core/database/DbError.h"

namespace Comm {

// A refusal found deep inside a multi-step write (a number range used up, a value that cannot be
// converted). It rolls the transaction back; the handler shows the message under "系统提示".
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// What a person is told of a failure caught where the work goes on: a refusal's message, a failure of
// the database in its one sentence, else the text it carries.
inline QString FailureText(const std::exception& e) {
    if (const auto* r = dynamic_cast<const Refusal*>(&e)) return r->message();
    if (const auto* d = dynamic_cast<const DbError*>(&e)) return d->sentence();
    return QString::fromUtf8(e.what());
}

}  // namespace Comm
