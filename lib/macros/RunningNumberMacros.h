#pragma once

// Running-number macros "::ZZZ::": each run of Z becomes a new number from the number table, as many digits wide
// as there are Z. The number table's routine sits beside this unit and installs itself as the number source.

#include <QChar>
#include <QString>

#include <functional>

// What selects a number range, and how the number is drawn from it.
struct RunningNumberKey {
    QString Table;
    QString SKZ;
    QString Code;
    QString Mandant;
    QString User;
    QString Filter;
    // The description of a range that has to be created.
    QString Description;
    // Computes the next number without advancing the range.
    bool Peek = false;
    int Increment = 1;
    // A number asked for instead of the next one; 0 for none.
    int NewNumber = 0;
};

// The next number of the range; a result below 1 is no number.
using RunningNumberSource = std::function<int(const RunningNumberKey &Key)>;
// Returns the source installed before.
RunningNumberSource installRunningNumberSource(RunningNumberSource Source);

// The text with the user codes and every running-number macro replaced (the last number drawn in LastNumber);
// empty when the text holds no such macro or a number could not be drawn. In TestMode the macros become zeros
// (nines with Nines) and nothing is drawn.
QString strReplaceNumber(const QString &Text, const QString &Table, QString &Result, int &LastNumber, bool TestMode,
    bool Nines, QChar PadChar, const QString &SKZ, const QString &Code, const QString &Mandant, const QString &User,
    const QString &Filter);
// The same with every value of the number given in Key (the filter is dropped when Key.User is a record key).
QString strReplaceNumber(const QString &Text, const RunningNumberKey &Key, QString &Result, int &LastNumber,
    bool TestMode, bool Nines, QChar PadChar);
