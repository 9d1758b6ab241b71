#pragma once

// A test database for standard forms: its connection is the default one, the macro hooks are installed and the
// user works in role 7.

#include "lib/macros/MacroHooks.h"
#include "tests/lib/source/RequestFixture.h"

class StdFormDatabase : public RequestFixture {
protected:
    void SetUp() override
    {
        RequestFixture::SetUp();
        SetDefaultConnection(conn.get());
        before = installMacroHooks();
        setGlo("GloUserActiveRole", QStringLiteral("7"));
        setGlo("GloUserRole", QStringLiteral("7"));
    }
    void TearDown() override
    {
        installDataRequestHooks(before);
        SetDefaultConnection(nullptr);
        RequestFixture::TearDown();
    }

    DataRequestHooks before;
};
