#pragma once

// libpq's handles by name only, so that headers of this folder need not include <libpq-fe.h> and libpq stays out
// of the floors above. The typedefs repeat libpq's own, which C++ allows.

struct pg_conn;
struct pg_result;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
