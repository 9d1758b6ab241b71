#pragma once

#include "platform/dataset/Params.h"

#include <QByteArray>
#include <QStringList>

#include <libpq-fe.h>

#include <vector>

// The parameter values of one statement in the form libpq takes them, in the order of the statement's
// parameter names. Empty texts and unset parameters are NULL, as on Oracle. Texts bind untyped (the
// server infers the type) unless `textTyped` asks for text. A text with a NUL character raises EOraError.
class OraBinding {
public:
    OraBinding(const QStringList &names, const TParams *params, bool textTyped = false);
    // Values by position, each typed by the server from where it stands (a prepared statement's parameters).
    explicit OraBinding(const QVariantList &values);
    // The same from the values themselves, none copied; a null pointer is NULL.
    explicit OraBinding(const std::vector<const QVariant *> &values);

    int count() const { return int(m_values.size()); }
    const Oid *types() const { return m_types.data(); }
    const char *const *values() const { return m_pointers.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    void reserve(size_t count);
    void add(const QVariant *value, Oid type);
    void finish();

    std::vector<QByteArray> m_values;
    std::vector<const char *> m_pointers;
    std::vector<Oid> m_types;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

// The text form in which a value reaches the server (dates as ISO, numbers with a point).
QByteArray serverText(const QVariant &value);
// NaN and the infinities in the server's spelling (numeric and float8 read them alike); a number as the shortest
// text that reads back as the same double, so that a numeric column gets the decimal that was meant.
QByteArray serverNumberText(double value);
