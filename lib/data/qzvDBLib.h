#pragma once

// The data layer's routines for requests and statements: the dialect, the data requests, writing changes,
// single statements, the statement runner, the statistics, the statement texts, the error helpers and the running
// numbers, the lookups of display values, the field setters, the standard-field switches from a text, small
// connection routines and the check of the computer's clock.

#include "lib/data/ApplyUpdates.h"
#include "lib/data/ConnectionRoutines.h"
#include "lib/data/DataRequest.h"
#include "lib/data/FieldSetters.h"
#include "lib/data/OraErrorText.h"
#include "lib/data/RequestErrors.h"
#include "lib/data/RunningNumbers.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/SqlFunctionCall.h"
#include "lib/data/SqlSearchCondition.h"
#include "lib/data/SqlStatementText.h"
#include "lib/data/SqlStatistics.h"
#include "lib/data/StandardFieldParamText.h"
#include "lib/data/StatementExec.h"
#include "lib/data/SystemTimeCheck.h"
#include "lib/data/ValueLookup.h"
#include "lib/data/ovkExceSQLRunner.h"
