#pragma once
// The document a picker benchmark opens a goods picker over: fixed number, date, warehouse and party,
// and nothing copied back.
#include <QString>
#include <utility>

#include "kit/doc/PickTarget.h"

class BenchTarget : public PickTarget {
public:
    BenchTarget(QString number, QString warehouse, QString party)
        : m_number(std::move(number)), m_warehouse(std::move(warehouse)), m_party(std::move(party)) {}
    bool pickPending() const override { return false; }
    QString pickNumber() const override { return m_number; }
    QString pickDate() const override { return QStringLiteral("2024-03-05"); }
    QString pickWarehouse() const override { return m_warehouse; }
    QString pickParty() const override { return m_party; }
    bool pickHolds(const QString&) const override { return false; }
    QString numberForPickedLines() override { return m_number; }
    void copyPicked(const QString&, const ScratchScope&, const PickColumns&) override {}
    void picked(const QString&) override {}

private:
    QString m_number, m_warehouse, m_party;
};
