#pragma once

// The filter dialog's match field as a dynamic control: a match frame whose selection may be narrowed by the
// dialog's current input (MatchFilterSql) and may pick several records (MatchMulti).

#include "lib/filters/ovkDynamicControls.h"

class TFilterModel;
class TfMatcheditFrame;
class TMatchControl;

class TDynamicMatchEdit : public TDynamicControl {
public:
    // FilterDialog: the match edit's own filter definitions; blank keeps the definition's, "." clears them.
    TDynamicMatchEdit(QWidget *Parent, const QString &Name, const QString &Caption, const QString &MatchCode,
        TovkCustomConnection *Connection, const QString &MatchMulti, bool ForceDialog, bool AllSelectable,
        const QString &FilterDialog, QWidget *DynForm);
    QString className() const override { return QStringLiteral("TDynamicMatchEdit"); }
    bool isEmpty() const override;
    bool GetEnabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;
    void setProperty(const QString &propname, const QVariant &value) override;
    QVariant getProperty(const QString &propname) const override;

    TfMatcheditFrame *frame() const;
    TMatchControl *matchControl() const;
    bool EditEnabled() const { return FEditEnabled; }
    void setEditEnabled(bool Value);
    bool AcceptNoMatch() const;
    void setAcceptNoMatch(bool Value);
    QString MatchDef() const { return FMatchD; }
    void setMatchDef(const QString &Value) { FMatchD = Value; }
    QString MatchFilterSql;
    QString MatchMulti() const { return FMatchMulti; }
    TovkCustomConnection *Connection() const;
    TFilterModel *FilterModel = nullptr;
    bool MatchOk = false;

    // The display texts of the result values, joined by Separator.
    QString getDisplayTexts(const QString &Separator) const;

private:
    bool isMulti() const;
    void showResult();
    void beforeMatch();
    void afterMatch(int ResultCode);

    bool FEnabled = true;
    bool FEditEnabled = true;
    QString FMatchD;
    QString FMatchMulti;
};
