/*
 * Builds a dialog around one rich-text note kept in a single database row, with a search box and
 * formatting controls over the editor. Activation loads the note and sets a loaded flag; closing
 * with that flag set writes the note back, so there is no separate save step. The formatting
 * controls push their settings into the editor, and the editor's format changes flow back to the
 * bold, italic and underline buttons.
 */
#include "kit/dialogs/Bqjl.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

namespace {

// The installed CJK serif face stands in for the classic Chinese book face.
QString noteFontFamily() {
    const QStringList families = QFontDatabase::families();
    // The list order is the order of preference; both names must match an installed family
    // exactly.
    for (const QString& wanted : {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")})
        if (families.contains(wanted)) return wanted;
    // Failing those, another regional cut will do, for example "Noto Serif CJK TC"; after that the
    // application's default font.
    for (const QString& f : families)
        if (f.contains(QLatin1String("Serif CJK"))) return f;
    return QFont().family();
}

QToolButton* toggle(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(true);
    return b;
}

}  // namespace

TF_Bqjl::TF_Bqjl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Bqjl"));
    setWindowTitle(QStringLiteral("便签记录"));
    FormBuilder ui(this);

    auto* findBar = new QHBoxLayout;
    tword = ui.make<QLineEdit>("tword");
    btnFind = ui.make<QPushButton>("btnFind");
    btnFind->setText(QStringLiteral("查找(F5)"));
    // Push buttons in a dialog are auto-default, so without this Enter pressed in a field could
    // start a search.
    btnFind->setAutoDefault(false);
    findBar->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息："), this));
    findBar->addWidget(tword, 1);
    findBar->addWidget(btnFind);
    ui.add(findBar);

    auto* fontBar = new QHBoxLayout;
    btnTime = ui.make<QToolButton>("btnTime");
    btnTime->setText(QStringLiteral("插入时间"));
    fontName = ui.make<QFontComboBox>("fontName");
    fontSize = ui.make<QSpinBox>("fontSize");
    fontSize->setRange(6, 72);
    fontColor = ui.make<QComboBox>("fontColor");
    const std::pair<const char*, Qt::GlobalColor> colours[] = {
        {"黑色", Qt::black},      {"红色", Qt::red},         {"蓝色", Qt::blue}, {"绿色", Qt::darkGreen},
        {"黄色", Qt::darkYellow}, {"紫色", Qt::darkMagenta}, {"灰色", Qt::gray}};
    // The colour travels as item data, so the handler reads it back by index and the caption is
    // display text only.
    for (const auto& [caption, colour] : colours)
        fontColor->addItem(QString::fromUtf8(caption), QColor(colour));
    btnBold = toggle(this, "btnBold", QStringLiteral("B"));
    btnItalic = toggle(this, "btnItalic", QStringLiteral("I"));
    btnUnderline = toggle(this, "btnUnderline", QStringLiteral("U"));
    fontBar->addWidget(btnTime);
    fontBar->addWidget(new QLabel(QStringLiteral("字体"), this));
    fontBar->addWidget(fontName, 1);
    fontBar->addWidget(new QLabel(QStringLiteral("大小"), this));
    fontBar->addWidget(fontSize);
    fontBar->addWidget(fontColor);
    fontBar->addWidget(btnBold);
    fontBar->addWidget(btnItalic);
    fontBar->addWidget(btnUnderline);
    ui.add(fontBar);

    bqNote = ui.make<QTextEdit>("bqNote");
    bqNote->setAcceptRichText(true);
    ui.add(bqNote, 1);
    resize(620, 460);

    // Connected after the controls are filled: setRange lifts the size from 0 to 6 and the first
    // colour added becomes current, and neither change should reach the editor.
    Guarded::connect(btnFind, &QPushButton::clicked, this, &TF_Bqjl::btnFindClick);
    Guarded::connect(btnTime, &QToolButton::clicked, this, &TF_Bqjl::btnTimeClick);
    Guarded::connect(btnBold, &QToolButton::toggled, this,
                     [this](bool on) { bqNote->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    Guarded::connect(btnItalic, &QToolButton::toggled, this, [this](bool on) { bqNote->setFontItalic(on); });
    Guarded::connect(btnUnderline, &QToolButton::toggled, this,
                     [this](bool on) { bqNote->setFontUnderline(on); });
    Guarded::connect(fontName, &QFontComboBox::currentFontChanged, this,
                     [this](const QFont& f) { bqNote->setFontFamily(f.family()); });
    Guarded::connect(fontSize, &QSpinBox::valueChanged, this,
                     [this](int size) { bqNote->setFontPointSize(size); });
    Guarded::connect(fontColor, &QComboBox::currentIndexChanged, this,
                     [this](int i) { bqNote->setTextColor(fontColor->itemData(i).value<QColor>()); });
    Guarded::connect(bqNote, &QTextEdit::currentCharFormatChanged, this, &TF_Bqjl::syncControls);
}

void TF_Bqjl::FormActivate() {
    // The row with the lowest id is the note; save() picks its row by the same order, so both must
    // change together.
    const DBO::Rows rows =
        DBO::OpenSelectSql(QStringLiteral("SELECT bq_txt FROM jxc_bqjl ORDER BY id LIMIT 1"));
    const QString stored = rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("bq_txt"));
    // A note written before it was kept as HTML shows as plain text.
    if (Qt::mightBeRichText(stored))
        bqNote->setHtml(stored);
    else
        bqNote->setPlainText(stored);
    // These settings apply at the caret, so they affect text typed next and leave the loaded text
    // as it was. The editor is set directly as well, because a control that already holds the
    // value emits no change signal.
    const QString family = noteFontFamily();
    fontName->setCurrentFont(QFont(family));
    bqNote->setFontFamily(family);
    fontSize->setValue(12);
    bqNote->setFontPointSize(12);
    fontColor->setCurrentIndex(0);
    bqNote->setTextColor(Qt::black);
    tword->clear();
    m_loaded = true;
}

void TF_Bqjl::syncControls() {
    const QTextCharFormat f = bqNote->currentCharFormat();
    // Without the blockers, setChecked would fire the toggled handlers, which would write the
    // format back into the editor and over a selection of mixed formats.
    const QSignalBlocker b1(btnBold), b2(btnItalic), b3(btnUnderline);
    btnBold->setChecked(f.fontWeight() >= QFont::Bold);
    btnItalic->setChecked(f.fontItalic());
    btnUnderline->setChecked(f.fontUnderline());
}

void TF_Bqjl::btnTimeClick() {
    bqNote->textCursor().insertText(Comm::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// Searches from the very first character, so a word at the start of the note is found too.
void TF_Bqjl::btnFindClick() {
    const QString word = tword->text().trimmed();
    if (word.isEmpty()) return;
    // The offset in the plain text serves as a document position because a paragraph break counts
    // as one character in both: in "ab", break, "cd", the word "cd" is at 3. The match is case
    // sensitive.
    const int at = bqNote->toPlainText().indexOf(word);
    if (at < 0) return;
    QTextCursor cursor = bqNote->textCursor();
    cursor.setPosition(at);
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the move shows only once it is set back.
    bqNote->setTextCursor(cursor);
    bqNote->setFocus();
}

// The save key runs the search here; the note itself is written in done().
void TF_Bqjl::onSaveKey() { btnFind->click(); }

void TF_Bqjl::save() {
    // A blank note is replaced in the editor first, so the HTML taken next carries the placeholder
    // text.
    if (bqNote->toPlainText().trimmed().isEmpty()) bqNote->setPlainText(QStringLiteral("无内容"));
    const QString html = bqNote->toHtml();
    Comm::Transaction t;
    const int id = DBO::QueryInt(QStringLiteral("SELECT id FROM jxc_bqjl ORDER BY id LIMIT 1"));
    // An id of 0 is taken to mean that no row exists yet, and the first save inserts one.
    if (id != 0)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_bqjl SET bq_txt = ? WHERE id = ?"), {html, id});
    else
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_bqjl (bq_txt, bq_flag) VALUES (?, ?)"),
                         {html, QString()});
    t.commit();
}

// Saves whatever the result code, so cancelling keeps the edits too. The flag stops a dialog that
// never loaded its note from overwriting the stored one with the placeholder, and clearing it
// first means a second call does not save again before the next activation.
void TF_Bqjl::done(int result) {
    if (m_loaded) {
        m_loaded = false;
        save();
    }
    FormBase::done(result);
}

TF_Bqjl* F_Bqjl() { return Kept<TF_Bqjl>::get(); }

#include "moc_Bqjl.cpp"
