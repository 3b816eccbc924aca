#pragma once
#include "core/database/DBO.h"
#include "core/state/CommState.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "tests/support/DbFixture.h"

// A fresh database with the default rows and the administrator logged in.
class KitFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
    }
};
