#pragma once
#include <QString>
#include <stdexcept>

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

}  // namespace Comm
