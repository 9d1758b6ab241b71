#pragma once

// A report's parameters: values a template declares with a default, which its texts can show; a parameter marked
// as a search criterion is confirmed by the user in the search dialog before the report is shown.

#include <QHash>
#include <QList>
#include <QString>

struct ReportParameter {
    // A word of letters, digits and "_", so that a placeholder can name it.
    QString name;
    // The German text the search dialog shows for it.
    QString prompt;
    QString defaultValue;
    bool search = false;
};

// Parameter values by name, compared without regard to case.
class ReportValues {
public:
    void set(const QString &Name, const QString &Value);
    QString value(const QString &Name) const;

private:
    QHash<QString, QString> m_values;
};

// Every parameter with its default.
ReportValues reportParameterDefaults(const QList<ReportParameter> &Parameters);
// True when one of the parameters is a search criterion, so that the search dialog has something to ask.
bool hasSearchCriteria(const QList<ReportParameter> &Parameters);
