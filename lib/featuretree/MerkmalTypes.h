#pragma once

// The kinds and modes of the feature tree, and how its cells tell a Null value from an unassigned one: unassigned
// is an invalid QVariant, Null a valid null one (as the data sets write it).

#include "platform/core/DateTimeValue.h"

#include <QString>
#include <QVariant>

enum TovkEditorType { etText, etCheck, etInt, etLabel, etFloat, etDate, etTime, etMatch, etPick, etMemo };
enum TovkMerkmalEditorMode { emNormal, emRecommended, emRequired };
enum TovkKeyType { ktID, ktSID };
enum TovkRiskType { rtNone, rtMatch, rtValue, rtFix };
enum TovkMerkmalMode { mmNavigate, mmEdit };
enum TovkFilterMode { fmAll, fmDuty, fmMarked };
enum TovkEmptyMode { emShowAll, emShowNone, emMessage };
enum TovkExpandMode { emFirst, emFull, emNone, emMarked, emDuty, emData };

inline QVariant merkmalNull()
{
    return QVariant::fromValue(nullptr);
}
inline bool isNullOrUnassigned(const QVariant &Value)
{
    return !Value.isValid() || Value.isNull();
}

// Cell texts in the German form, never through the process locale.
namespace MerkmalTexts {
// FloatToStr: up to 15 significant digits, decimal comma.
QString floatText(double Value);
// A whole number or a German number; false for anything else.
bool toFloat(const QString &Text, double &Value);
bool toInt(const QString &Text, qint64 &Value);
QString dateText(TDateTime Value);
// "hh:mm:ss" with at least two digits of hours, rounded to the second.
QString timeTextSeconds(TDateTime Value);
// "hh:nn".
QString timeTextMinutes(TDateTime Value);
// dd.mm.yyyy (also the edit's short forms are not taken here); false for anything else.
bool toDate(const QString &Text, TDateTime &Value);
// hh:nn or hh:nn:ss; false for anything else.
bool toTime(const QString &Text, TDateTime &Value);
// A value as a number of the class library's date-time: dates, times, numbers and German date or time texts.
TDateTime dateTimeOf(const QVariant &Value);
// A value as text: texts stay, numbers in the German form, dates as dd.mm.yyyy.
QString variantText(const QVariant &Value);
} // namespace MerkmalTexts
