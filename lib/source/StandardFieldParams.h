#pragma once

// The switches of a data source's standard columns (key, soft deletion, client and area columns) that drive its
// system filters, the stamping of new rows and the hiding of system columns, and the link of a detail data source
// to its main data source.

#include <QString>

#include <functional>

class TovkDatasource;

class TovkStandardFieldParams {
public:
    // Refilter: the linked data source applies its data-set filters again.
    explicit TovkStandardFieldParams(TovkDatasource *DataSource = nullptr, std::function<void()> Refilter = {});
    TovkStandardFieldParams(const TovkStandardFieldParams &) = delete;
    TovkStandardFieldParams &operator=(const TovkStandardFieldParams &) = delete;

    // Copies every switch but ShowSIDInactive, ShowIDInactive and the link; no refiltering.
    void Assign(const TovkStandardFieldParams &Source);

    TovkDatasource *DataSource() const { return fDataSource; }
    bool Enabled() const { return fEnabled; }
    void setEnabled(bool Value) { fEnabled = Value; }
    bool HasFieldID() const { return fHasFieldID; }
    void setHasFieldID(bool Value) { fHasFieldID = Value; }
    bool HasFieldSID() const { return fHasFieldSID; }
    void setHasFieldSID(bool Value) { fHasFieldSID = Value; }
    bool HasFieldDeleted() const { return fHasFieldDeleted; }
    void setHasFieldDeleted(bool Value) { fHasFieldDeleted = Value; }
    bool HasFieldLfdNr() const { return fHasFieldLfdNr; }
    void setHasFieldLfdNr(bool Value) { fHasFieldLfdNr = Value; }
    // Warn when soft deletion falls back to a hard delete.
    bool CheckSystemFields() const { return fCheckSystemFields; }
    void setCheckSystemFields(bool Value) { fCheckSystemFields = Value; }
    // Both writers refilter the linked data source when enabled; its SQL filters follow at the next statement.
    bool ShowDeleted() const { return fShowDeleted; }
    void setShowDeleted(bool Value);
    bool ShowInactive() const { return fShowInactive; }
    void setShowInactive(bool Value);
    bool ShowSIDInactive() const { return fShowSIDInactive; }
    void setShowSIDInactive(bool Value) { fShowSIDInactive = Value; }
    bool ShowIDInactive() const { return fShowIDInactive; }
    void setShowIDInactive(bool Value) { fShowIDInactive = Value; }
    bool FBFilterActive() const { return fFBFilterActive; }
    void setFBFilterActive(bool Value) { fFBFilterActive = Value; }
    bool MDFilterActive() const { return fMDFilterActive; }
    void setMDFilterActive(bool Value) { fMDFilterActive = Value; }
    bool ZBFilterActive() const { return fZBFilterActive; }
    void setZBFilterActive(bool Value) { fZBFilterActive = Value; }
    // Function-area letters used while FBFilterActive is off.
    QString FB() const { return fFB; }
    void setFB(const QString &Value) { fFB = Value; }
    QString FieldNameLfdNr() const { return fFieldNameLfdNr; }
    void setFieldNameLfdNr(const QString &Value) { fFieldNameLfdNr = Value; }
    bool LfdNrActive() const { return fLfdNrActive; }
    void setLfdNrActive(bool Value) { fLfdNrActive = Value; }

private:
    TovkDatasource *fDataSource;
    std::function<void()> fRefilter;
    bool fEnabled = true;
    bool fHasFieldID = true;
    bool fHasFieldSID = false;
    bool fHasFieldDeleted = true;
    bool fHasFieldLfdNr = false;
    bool fCheckSystemFields = true;
    bool fShowDeleted = false;
    bool fShowInactive = false;
    bool fShowSIDInactive = false;
    bool fShowIDInactive = true;
    bool fFBFilterActive = false;
    bool fMDFilterActive = false;
    bool fZBFilterActive = false;
    QString fFB;
    bool fLfdNrActive = false;
    QString fFieldNameLfdNr;
};

// A new detail row gets the main data source's current "ID" in MainIDFieldName.
class TovkMainTableParams {
public:
    bool Enabled() const { return fEnabled; }
    void setEnabled(bool Value) { fEnabled = Value; }
    // Not owned.
    TovkDatasource *MainDataSource() const { return fMainDataSource; }
    void setMainDataSource(TovkDatasource *Value) { fMainDataSource = Value; }
    QString MainIDFieldName() const { return fMainIDFieldName; }
    void setMainIDFieldName(const QString &Value) { fMainIDFieldName = Value; }
    // Only stored.
    QString MainTablename() const { return fMainTableName; }
    void setMainTablename(const QString &Value) { fMainTableName = Value; }

private:
    bool fEnabled = false;
    TovkDatasource *fMainDataSource = nullptr;
    QString fMainIDFieldName;
    QString fMainTableName;
};
