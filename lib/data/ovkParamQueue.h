#pragma once

// The parameters of the next data request: names and values, each item followed by the character 2. The queue
// keeps its content from one request to the next; a blank name resets it.

#include <QString>
#include <QStringList>

class ParamQueue {
public:
    // A blank Name replaces the queue by Name and Value (the data-request layer passes two empty texts).
    void set(const QString &Name, const QString &Value);
    // The queue as two lists of equal length; its texts are trimmed and lose their last separator, and stay so.
    void take(QStringList &Names, QStringList &Values);

    const QString &names() const { return sParamName; }
    const QString &values() const { return sParamValue; }

private:
    QString sParamName;
    QString sParamValue;
};
