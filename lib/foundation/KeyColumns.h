#pragma once

// The key column of a table ("id" or "sid", decided by its name) and table alias names.

#include <QString>

QString TableKeyColumn(const QString &table, QString &keyCol);
QString GetTableKeyColumn(const QString &table);
QString TableAliasName(const QString &table, const QString &number = QString());
