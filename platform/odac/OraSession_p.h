#pragma once

// The server connection behind a session, for the components of this layer only: libpq stays out of the headers
// that the layers above include.

#include "platform/odac/OraSession.h"

#include <libpq-fe.h>

struct OraSessionAccess {
    static PGconn *handle(const TOraSession &session);
};
