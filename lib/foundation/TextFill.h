#pragma once

// Texts filled to a width, and the integer test.

#include <QString>

QString strFillLeft(const QString &text, int width, const QString &fill);
QString strFillRight(const QString &text, int width, const QString &fill);
bool strIsInteger(const QString &text, bool checkRange = false);
