#pragma once
// The Qt-only part of the test kit: a temporary program home, the scripted UI and a recorded program
// exit. Tests of platform link only this part; tests/support/DbFixture.h adds the database.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "tests/support/UiScript.h"

// A temporary program home, a scripted UI and a recorded program exit.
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

// The enclosed code runs without root's right to write anywhere (as "nobody" when the tests run as
// root), so files and folders made read-only are read-only to it. What it touches must be reachable.
class WithoutRootRights {
public:
    WithoutRootRights();
    ~WithoutRootRights();
    WithoutRootRights(const WithoutRootRights&) = delete;
    WithoutRootRights& operator=(const WithoutRootRights&) = delete;

private:
    bool m_dropped = false;
};
