/*
 * Builds a filter dialog from a setup record. Typing in the party field searches a floating
 * picker, and a pick writes the party's number through the setup's slot pointer and its name into
 * the field. FormActivate has to run before each use, since it clears the slot and fills the
 * combos, which the constructor leaves empty. The save key and Escape are offered to the picker
 * first and act on the dialog only when it declines them.
 */
#include "reports/StatsFilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/doc/QuickPicker.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"

// The slot pointer must be set and stay valid as long as the dialog, because activation and each
// pick write through it.
StatsFilterDialog::StatsFilterDialog(StatsFilterSetup setup, QWidget* parent)
    : FormBase(parent), m_setup(std::move(setup)) {
    setObjectName(m_setup.className);
    setWindowTitle(m_setup.title);
    FormBuilder ui(this);
    FormGrid grid = ui.grid(1);
    party = ui.make<QLineEdit>("party");
    party->setObjectName(m_setup.partyField);
    party->setMinimumWidth(200);
    KeyFilter::Install(party);
    const auto placeParty = [&] { grid.pair(m_setup.partyLabel, party); };
    if (m_setup.partyFirst) placeParty();
    for (const StatsFilterSetup::Combo& c : m_setup.combos) {
        auto* box = new QComboBox(this);
        box->setObjectName(c.name);
        box->setMinimumWidth(200);
        grid.pair(c.label, box);
        m_combos.push_back(box);
    }
    if (!m_setup.partyFirst) placeParty();
    FormBar bar = ui.bar();
    btnOK = bar.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = bar.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();

    // Kept out of the layout so that it can float over the combos.
    partyPanel = new QuickPicker(this);
    partyPanel->setObjectName(m_setup.partyPanel);
    partyPanel->setSource(m_setup.partySql, {}, m_setup.partyColumns, m_setup.partySearch);
    partyPanel->resize(340, 220);
    // textEdited fires for the user's typing but not for setText or clear, so filling in a picked
    // name doesn't start another search.
    Guarded::connect(party, &QLineEdit::textEdited, this, [this](const QString& text) {
        partyPanel->move(party->mapTo(this, QPoint(0, party->height())));
        partyPanel->raise();
        partyPanel->search(text.trimmed());
    });
    Guarded::connect(partyPanel, &QuickPicker::picked, this, [this](int row) {
        *m_setup.slot = partyPanel->grid->value(row, m_setup.snField).toString();
        party->setText(partyPanel->grid->value(row, m_setup.nameField).toString());
    });
    Guarded::connect(btnOK, &QPushButton::clicked, this, &StatsFilterDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void StatsFilterDialog::FormActivate() {
    m_setup.slot->clear();
    party->clear();
    partyPanel->hide();
    partyPanel->setSource(m_setup.partySql, {}, m_setup.partyColumns, m_setup.partySearch);
    // m_combos was built in the order of m_setup.combos, so one index serves both.
    for (size_t i = 0; i < m_combos.size(); ++i) {
        m_setup.combos[i].fill(m_combos[i]);
        m_combos[i]->setCurrentIndex(0);
    }
    party->setFocus();
}

void StatsFilterDialog::btnOKClick() {
    Comm::argFlag = QStringLiteral("1");
    accept();
}

// Looks up by the name given in the setup; an unknown name gives nullptr.
QComboBox* StatsFilterDialog::combo(const QString& name) const {
    for (QComboBox* c : m_combos)
        if (c->objectName() == name) return c;
    return nullptr;
}

void StatsFilterDialog::onSaveKey() {
    if (partyPanel->handleSave()) return;
    btnOKClick();
}

void StatsFilterDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && partyPanel->handleExit()) return;
    FormBase::keyPressEvent(event);
}

std::function<void(QComboBox*)> FixedItems(const QStringList& items) {
    // The list is captured by copy, so the function can outlive the argument.
    return [items](QComboBox* box) {
        box->clear();
        box->addItems(items);
    };
}

int StatsLowerPanelHeight(int windowHeight) {
    // Integer division: a height of 901 gives 641 / 2 = 320, less 30 = 290.
    return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2 - 30;
}

#include "moc_StatsFilter.cpp"
