#pragma once

// The global parameters of the context as the data routines read and write them: without a context (no host
// attached) a reader gives its default and a writer does nothing.

#include <QString>

QString gloText(const QString &Name, const QString &Default = QString());
int gloInt(const QString &Name, int Default = 0);
bool gloBool(const QString &Name, bool Default = false);
void setGloText(const QString &Name, const QString &Value);
void setGloInt(const QString &Name, int Value);
void setGloBool(const QString &Name, bool Value);
