#pragma once

// Whether a data form started on its own may make its user an administrator. Only a successful log-in (its
// dialog comes with a later part and reports here) or a developer build switched on when configuring
// (TAVEK_DEVELOPER_BUILD) grants the three administrator parameters; otherwise the context's rights stay.

#include <functional>

// True when the stand-alone user logged in successfully.
using TovkStandAloneLoginCheck = std::function<bool()>;

void SetStandAloneLoginCheck(TovkStandAloneLoginCheck Check);
bool standAloneGrantsAdmin();
// Sets "GloIsAdmin", "GloIsSuperAdmin" and "GloIsTAVEKAdmin" when granted; true then.
bool grantStandAloneAdmin();
