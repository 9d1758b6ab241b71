#pragma once

// The data layer's routines for requests and statements: the dialect, the data requests, writing changes,
// single statements, the statement runner, the statistics, the statement texts, the error helpers and the running
// numbers, the lookups of display values, the field setters, the standard-field switches from a text, small
// connection routines and the check of the computer's clock.

#include "lib/data/OraErrorText.h"
#include "lib/data/SqlDialect.h"
#include "lib/data/SqlFunctionCall.h"
#include "lib/data/SqlSearchCondition.h"
#include "lib/data/SqlStatementText.h"
#include "lib/runlog/ConnectionRoutines.h"
#include "lib/runlog/SqlStatistics.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/FieldSetters.h"
#include "lib/source/RequestErrors.h"
#include "lib/source/RunningNumbers.h"
#include "lib/source/StandardFieldParamText.h"
#include "lib/source/StatementExec.h"
#include "lib/source/SystemTimeCheck.h"
#include "lib/source/ValueLookup.h"
