#pragma once

// The items of a data source's filter stack: a condition for the data set's filter expression or for the
// where-clause of its SQL, with where it came from and how the callers show it in their menus.

#include "lib/foundation/ovkStringList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class TovkDatasource;

// Stored as its ordinal.
enum TFilterOrigin {
    fo_None = 0,
    fo_System = 1,
    fo_programmed = 2,
    fo_BaseFilter = 3,
    fo_FilterDlg = 4,
    fo_FilterZeile = 5, // filter row of a grid
    fo_GridContext = 6,
};

// A set of origins; the operations that take one treat the empty set as all origins.
class TFilterOriginSet {
public:
    TFilterOriginSet() = default;
    TFilterOriginSet(std::initializer_list<TFilterOrigin> Origins);

    bool isEmpty() const { return m_bits == 0; }
    bool contains(TFilterOrigin Origin) const { return m_bits & bit(Origin); }
    // Empty, or holding the origin.
    bool covers(TFilterOrigin Origin) const { return isEmpty() || contains(Origin); }

private:
    static unsigned bit(TFilterOrigin Origin) { return 1u << unsigned(Origin); }
    unsigned m_bits = 0;
};

enum TovkFilterAction { dsfltr_Add = 0, dsfltr_Del = 1, dsfltr_Clear = 2, dsfltr_Active = 3 };

using TovkFilterChangeEvent
    = std::function<void(TovkDatasource *Sender, const QString &Filter, TovkFilterAction Action)>;

class TovkFilterItem : public QObject {
    Q_OBJECT
public:
    TovkFilterItem() = default;

    bool IsSQLFilter = false;
    TFilterOrigin FilterOrigin = fo_None;
    // Pairwise: search field j belongs to search text j.
    QStringList slSuchFelder;
    QStringList slSuchTexte;
    // The condition; also the item's text in the list.
    QString Filterstring;
    int GroupNr = 0;
    QString MenuTitle;
    QString MenuHint;
    // Shown instead of the condition.
    QString Bezeichnung;
    QString Hint;
    bool Active = false;
    // setFilter levels pushed over the item; only items at 0 take effect.
    int Stack = 0;
    QString ID;

    // Active and not stacked.
    bool inEffect() const { return Active && Stack == 0; }
};

// The filter texts with their items, unsorted; owns the items. Texts are looked up without regard to case, the
// first one found counts, and a text may occur more than once.
class TovkFilterItemList : public TovkStringList {
public:
    TovkFilterItemList();

    TovkFilterItem *getFilterItem(int Index) const;
    void putFilterItem(int Index, TovkFilterItem *Item);
};
