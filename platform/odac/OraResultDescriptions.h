#pragma once

#include "platform/dataset/DbTypes.h"
#include "platform/odac/OraFieldDesc.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// The fields a result's columns were described as, with one field type per column.
struct OraResultDescription {
    QList<OraFieldDesc> fields;
    QList<TFieldType> types;
};

// Descriptions of results by their shape (what the server says of each column and the options that choose the
// field types): a query opened again, a short read by key above all, is described without a catalogue look-up
// or a new name per column. The catalogue drops them with the column types they were made from.
class OraResultDescriptions {
public:
    // nullptr for a shape not described yet.
    const OraResultDescription *find(const QByteArray &shape) const;
    void insert(const QByteArray &shape, const OraResultDescription &description);
    void clear() { m_descriptions.clear(); }

private:
    // A session that reads ever new shapes starts afresh now and then instead of growing.
    static constexpr qsizetype MaxShapes = 500;

    QHash<QByteArray, OraResultDescription> m_descriptions;
};
