#pragma once

#include "platform/dataset/Params.h"

#include <QByteArray>
#include <QStringList>
#include <QVarLengthArray>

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

    int count() const { return int(m_offsets.size()); }
    const Oid *types() const { return m_types.data(); }
    const char *const *values() const { return m_pointers.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    // Most statements bind a few values: their lists need no room of their own.
    template <typename T> using Few = QVarLengthArray<T, 8>;

    void reserve(qsizetype count);
    void add(const QVariant *value, Oid type);
    void finish();

    // The values one after the other, each ended by a NUL (libpq reads a text up to it): one piece of memory.
    QByteArray m_bytes;
    Few<qsizetype> m_offsets; // into m_bytes; -1 for NULL
    Few<const char *> m_pointers;
    Few<Oid> m_types;
    Few<int> m_lengths;
    Few<int> m_formats;
};

// The text form in which a value reaches the server (dates as ISO, numbers with a point).
QByteArray serverText(const QVariant &value);
// NaN and the infinities in the server's spelling (numeric and float8 read them alike); a number as the shortest
// text that reads back as the same double, so that a numeric column gets the decimal that was meant.
QByteArray serverNumberText(double value);
// The same text straight from the digits of a plain decimal ("-12,50": digits with an optional minus first and one
// separator between digits), appended to out, when those digits are the number's shortest text: at most 15
// significant, not all zero, and shorter without an exponent. False, with out as it was, for any other text.
bool appendShortDecimalText(QByteArrayView decimal, char separator, QByteArray &out);
