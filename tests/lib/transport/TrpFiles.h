#pragma once

// Transport files for the import tests: blocks of version 2.2 (or 2.3) with text values, written as an exporter writes
// them (header, then one record per row through TransportExportRecord).

#include "lib/transport/TrpRecord.h"
#include "lib/transport/TrpWriter.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"
#include "tests/lib/transport/TrpSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct TrpBlock {
    QString sql;
    QString fields; // ";"-separated; UPD_DATE is a date-time field, every other a text
    int mode = 3;
    QList<QStringList> rows; // values in field order; an empty text is null
    QString keyField {};
    QString refField {};
    QString refValue {};
    bool version23 = false; // DATEN is then a BLOB streamed as raw bytes, given as hex digits
    bool byteData = false; // DATEN is a BLOB, given as hex digits, also before version 2.3
    QString countField {}; // instead of the true record count
    QString headerFields {}; // the field list the header names, when it differs from fields
};

// DATEN is a text like the others unless the block says otherwise.
inline TFieldType trpFieldType(const QString &name, bool blob)
{
    if (name == QLatin1String("UPD_DATE") || name == QLatin1String("DEL_DATE"))
        return TFieldType::ftDateTime;
    return name == QLatin1String("DATEN") && blob ? TFieldType::ftOraBlob : TFieldType::ftWideString;
}

// Appends the block to the file (created when missing).
inline void appendBlock(const QString &fileName, const TrpBlock &block)
{
    const QStringList names = block.fields.split(u';');
    const bool blob = block.version23 || block.byteData;
    TClientDataSet ds;
    for (const QString &name : names)
        ds.FieldDefs().Add(
            name, trpFieldType(name, blob), trpFieldType(name, blob) == TFieldType::ftWideString ? 1000000 : 0);
    ds.CreateDataSet();
    for (const QStringList &row : block.rows) {
        ds.Append();
        for (int i = 0; i < names.size(); ++i) {
            if (row.at(i).isEmpty())
                continue;
            if (trpFieldType(names.at(i), blob) == TFieldType::ftOraBlob)
                ds.FieldByName(names.at(i))->setValue(QByteArray::fromHex(row.at(i).toLatin1()));
            else
                ds.FieldByName(names.at(i))->setAsString(row.at(i));
        }
        ds.Post();
    }
    const QString count = !block.countField.isEmpty() ? block.countField
        : block.rows.isEmpty()                        ? QStringLiteral("00000000-1")
                               : QStringLiteral("%1").arg(block.rows.size() - 1, 10, 10, QLatin1Char('0'));
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(headerBlock(
        block.version23 ? QStringLiteral("OVK   TRP 02.03.000#") : QStringLiteral("OVK   TRP 02.02.000#"), count,
        { block.sql, block.headerFields.isEmpty() ? block.fields : block.headerFields, QString::number(block.mode),
            QStringLiteral("0"), block.keyField, block.refField, block.refValue, QStringLiteral("0"),
            QStringLiteral("utf8") }));
    file.close();
    if (block.mode == 5)
        return;
    TTRP_Writer writer;
    writer.setFileName(fileName);
    writer.bAppend = true;
    writer.bUseUTF8 = true;
    writer.bStreamBlobs = block.version23;
    writer.iTextLenLen = block.version23 ? 2 : 1;
    ASSERT_EQ(writer.Open(), 0);
    for (ds.First(); !ds.Eof(); ds.Next())
        TransportExportRecord(&ds, ds.FieldCount() - 1, writer, nullptr);
}
