#pragma once

#include "platform/dataset/Params.h"

#include <QObject>
#include <QString>

class TOraSession;

// One statement without a result set, run with its parameters in the session's transaction.
class TOraSQL : public QObject {
    Q_OBJECT
public:
    explicit TOraSQL(QObject *owner = nullptr);

    TOraSession *Session = nullptr;
    TParams Params;

    QString SQL() const { return m_sql; }
    // Setting the text derives the parameters from its :names, keeping values of names that stay.
    void setSQL(const QString &sql);
    void Prepare() { m_prepared = true; }
    bool Prepared() const { return m_prepared; }
    void Execute();
    qint64 RowsAffected() const { return m_rowsAffected; }

private:
    QString m_sql;
    bool m_prepared = false;
    qint64 m_rowsAffected = 0;
};
