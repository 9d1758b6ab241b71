#pragma once

// A new business type (BA) of an establishment: the row of vis_d010101 with its main flag, its running number and
// the dates taken from the establishment.

#include "platform/core/DateTimeValue.h"

#include <QString>

class TovkCustomConnection;
class TovkDatasource;

// Appends a BA of the kind (and the business type of that code, when given) to the establishment's BA rows; true
// when a row was added. Without BADataSource both data sources are read here by the establishment key, and the new
// row is applied; otherwise it is posted into BADataSource, whose establishment EstablishmentDataSource holds.
// Today is the day the row counts as registered on.
bool createBA(TovkCustomConnection *Connection, TovkDatasource *EstablishmentDataSource, TovkDatasource *BADataSource,
    const QString &D0101ID, int Kind, const QString &Code, bool CodeRequired, TDateTime Today = todayDateTime());
