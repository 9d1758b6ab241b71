/*
 * Holds plain switches beside a pointer to the data source they belong to. Most setters only store
 * their value; those for deleted and inactive rows also call the data source's FilterSync while
 * Enabled is on. The other values take effect only when some code next reads them.
 */
#pragma once

// The standard-field switches of a data source: which standard columns its table has and which rows it shows.
// They drive the system filters and the sequence numbers.

#include <QString>

class TovkDatasource;

class TovkStandardFieldParams {
public:
    // The data source is not owned: it is never deleted here and must still exist whenever a
    // setter refilters.
    explicit TovkStandardFieldParams(TovkDatasource *DataSource) : fDataSource(DataSource) { }

    bool Enabled() const { return fEnabled; }
    // Does not refilter by itself; it decides whether later changes of ShowDeleted and
    // ShowInactive do.
    void setEnabled(bool Value) { fEnabled = Value; }
    bool HasFieldID() const { return fHasFieldID; }
    void setHasFieldID(bool Value) { fHasFieldID = Value; }
    bool HasFieldSID() const { return fHasFieldSID; }
    void setHasFieldSID(bool Value) { fHasFieldSID = Value; }
    bool HasFieldDeleted() const { return fHasFieldDeleted; }
    void setHasFieldDeleted(bool Value) { fHasFieldDeleted = Value; }
    bool HasFieldLfdNr() const { return fHasFieldLfdNr; }
    void setHasFieldLfdNr(bool Value) { fHasFieldLfdNr = Value; }
    bool ShowDeleted() const { return fShowDeleted; }
    // With Enabled the data-set filters follow at once.
    void setShowDeleted(bool Value);
    bool ShowInactive() const { return fShowInactive; }
    void setShowInactive(bool Value);
    bool ShowSIDInactive() const { return fShowSIDInactive; }
    // Unlike setShowInactive, this stores the value without refiltering.
    void setShowSIDInactive(bool Value) { fShowSIDInactive = Value; }
    bool ShowIDInactive() const { return fShowIDInactive; }
    void setShowIDInactive(bool Value) { fShowIDInactive = Value; }
    bool FBFilterActive() const { return fFBFilterActive; }
    void setFBFilterActive(bool Value) { fFBFilterActive = Value; }
    bool MDFilterActive() const { return fMDFilterActive; }
    void setMDFilterActive(bool Value) { fMDFilterActive = Value; }
    bool ZBFilterActive() const { return fZBFilterActive; }
    void setZBFilterActive(bool Value) { fZBFilterActive = Value; }
    QString FB() const { return fFB; }
    void setFB(const QString &Value) { fFB = Value; }
    QString FieldNameLfdNr() const { return fFieldNameLfdNr; }
    void setFieldNameLfdNr(const QString &Value) { fFieldNameLfdNr = Value; }
    bool LfdNrActive() const { return fLfdNrActive; }
    void setLfdNrActive(bool Value) { fLfdNrActive = Value; }

private:
    TovkDatasource *fDataSource;
    // The defaults describe a table with ID and deleted columns but without SID and LfdNr, and
    // leave deleted and inactive rows out.
    bool fEnabled = true;
    bool fHasFieldID = true;
    bool fHasFieldSID = false;
    bool fHasFieldDeleted = true;
    bool fHasFieldLfdNr = false;
    bool fShowDeleted = false;
    bool fShowInactive = false;
    bool fShowSIDInactive = false;
    // Starts on, unlike the other Show switches.
    bool fShowIDInactive = true;
    bool fFBFilterActive = false;
    bool fMDFilterActive = false;
    bool fZBFilterActive = false;
    QString fFB;
    bool fLfdNrActive = false;
    QString fFieldNameLfdNr;
};
