#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "tests/support/UiScript.h"

// A temporary program home, a scripted UI, a settable clock and a recorded program exit.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return m_home->path(); }
    // Exit codes the code under test asked for (ProgramExit::terminate), in order.
    const std::vector<int>& exitRequests() const { return m_exits; }

    std::unique_ptr<UiScript> ui;

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<int> m_exits;
};

// HomeFixture plus a fresh working database with the full schema and default rows, open on the main
// connection. The schema is built once per test executable and copied for each test.
class DbFixture : public HomeFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};
