#pragma once

// What a command of the import plug-in tells the host: its result text and the cleared notice key, both user
// parameters of module "VORLIN", chapter "Result".

#include <QString>

QString resultMessage();
// An empty text clears the entry.
void setResultMessage(const QString &Text);
void clearResultBtsId();
