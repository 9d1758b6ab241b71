#pragma once

// A table of documents on the real cluster, a data source on one of its rows and a folder of the test's own that
// is also the temporary folder, for the tests of files in blob columns.

#include "lib/source/ApplyUpdates.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ovkDatasource.h"
#include "platform/dataset/BlobFields.h"
#include "platform/dataset/DataSet.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <QFile>

#include <memory>

// A trigger refuses every change of a locked row.
inline const char *const BlobTables = R"(
CREATE TABLE t_doc (id integer PRIMARY KEY, sid integer, doc bytea, notiz text, filetype varchar(10),
                    filename varchar(260), locked integer);
CREATE FUNCTION t_doc_locked() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.locked = 1 THEN
        RAISE EXCEPTION 'Datensatz gesperrt';
    END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER t_doc_locked BEFORE UPDATE ON t_doc FOR EACH ROW EXECUTE FUNCTION t_doc_locked();
)";

class BlobFixture : public RequestFixture {
protected:
    static void SetUpTestSuite() { createDatabase(BlobTables); }
    void SetUp() override
    {
        RequestFixture::SetUp();
        db->exec(
            QStringLiteral("TRUNCATE t_doc; TRUNCATE vis_d91; INSERT INTO t_doc (id, sid, locked) VALUES (1, 11, 0), "
                           "(2, 22, 0)"));
        setGlo("GloSGUID", QStringLiteral("RUN-GUID"));
        openRow(1);
    }
    void TearDown() override
    {
        ds.reset();
        RequestFixture::TearDown();
    }
    // A new data source on row Id of t_doc.
    void openRow(int id)
    {
        ds = std::make_unique<TovkDatasource>();
        ds->setConnection(conn.get(), QStringLiteral("p0"));
        ds->SetDataMode(dm_Default);
        ASSERT_EQ(data_request(conn.get(), ds.get(), QStringLiteral("select * from t_doc where id = :id"), QString(),
                      QString::number(id), false),
            0);
    }
    TDataSet *dataSet() const { return ds->DataSet(); }
    QByteArray blob(const char *field = "DOC") const
    {
        return static_cast<TBlobField *>(dataSet()->FieldByName(QLatin1String(field)))->blobBytes();
    }
    QString text(const char *field) const { return dataSet()->FieldByName(QLatin1String(field))->AsString(); }
    void save() const { ASSERT_EQ(apply_updates_ds(conn.get(), ds.get(), true), 0); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString protocol(const QString &code, const char *columns) const
    {
        return db->scalar(QStringLiteral("SELECT concat_ws('|', ") + QLatin1String(columns)
            + QStringLiteral(") FROM vis_d91 WHERE code = '") + code + QStringLiteral("'"));
    }

    ScopedEnv tmp { "TMPDIR", QFile::encodeName(dir.path()) };
    std::unique_ptr<TovkDatasource> ds;
};
