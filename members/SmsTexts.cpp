/*
 * Supplies the placeholder help for two SMS windows and a length cap for multi-line fields. Both
 * lists end in the same two constants, so their closing warnings stay worded alike.
 */
#include "members/SmsTexts.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace Members {

namespace {
const QString kHelpTail1 = QStringLiteral("内容不能超过200个字。");
const QString kHelpTail2 = QStringLiteral("不能出现“【”和“】”符号，否则发送将失败！");
}  // namespace

QStringList SmsSettingsHelp() {
    return {QStringLiteral("{hyname} 代表会员姓名，"),
            QStringLiteral("{hybh} 会员卡号，"),
            QStringLiteral("{hysr} 会员生日，"),
            QStringLiteral("{czje} 充值金额，"),
            QStringLiteral("{xfje} 消费金额，"),
            QStringLiteral("{czkje} 储值卡余额，"),
            QStringLiteral("{bcjf} 本次消费积分，"),
            QStringLiteral("{zjf} 总积分。"),
            kHelpTail1,
            kHelpTail2};
}

QStringList SmsComposerHelp() {
    return {QStringLiteral("短信帮助："),
            QStringLiteral("{hyname} 代表会员姓名，"),
            QStringLiteral("{hybh} 会员卡号，"),
            QStringLiteral("{hysr} 会员生日，"),
            QStringLiteral("{czkje} 储值卡余额，"),
            QStringLiteral("{zjf} 总积分。"),
            kHelpTail1,
            kHelpTail2};
}

void LimitPlainText(QPlainTextEdit* edit, int maxChars) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxChars] {
        const QString text = edit->toPlainText();
        // setPlainText() below emits textChanged again; the nested call finds the text at the
        // limit and returns here, which ends the recursion.
        if (text.size() <= maxChars) return;
        edit->setPlainText(text.left(maxChars));
        // Replacing the text puts the cursor at the start, so it is moved back to where typing
        // goes on.
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace Members
