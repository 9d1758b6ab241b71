#pragma once

#include "platform/dataset/Params.h"

#include <QObject>
#include <QString>

class TOraSession;

// Calls a database function or procedure: "schema.name", "owner.schema.name" or "name" on the search path.
class TOraStoredProc : public QObject {
    Q_OBJECT
public:
    explicit TOraStoredProc(QObject *owner = nullptr);

    TOraSession *Session = nullptr;
    TParams Params;

    QString StoredProcName() const { return m_name; }
    void setStoredProcName(const QString &name);
    // Reads the routine's input arguments into Params (the overload with one argument when there is one).
    void Prepare();
    bool Prepared() const { return m_prepared; }
    int ParamCount() const { return Params.Count(); }
    void ExecProc();

private:
    void resolve(bool preferOneArgument);

    QString m_name;
    QString m_callText;
    bool m_prepared = false;
};
