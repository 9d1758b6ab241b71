#pragma once

// A test database with staged notices, a small register and the catalogues the processing reads, a logged-on
// connection with the user's department letters handed to the package, and the seams of the plug-in scripted.
// Staged rows are committed (each test its own ids); what the processing writes is rolled back after each test.

#include "lib/macros/MacroHooks.h"
#include "lib/runlog/ovkExceSQLRunner.h"
#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/DataRequestHooks.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"
#include "platform/core/SqlQuote.h"
#include "plugins/vorlin/vorlinProcess.h"
#include "plugins/vorlin/vorlinSeams.h"
#include "tests/lib/source/RequestFixture.h"
#include "tests/support/TestFiles.h"

#include <QStringList>

#include <memory>

// One staged notice as a row of the notices CSV file; the operator is a company.
struct Notice {
    QString ucId;
    QString btsId;
    QString usecase = QStringLiteral("ANMELD_BS");
    QString aendGrund = QStringLiteral("01");
    QString date = QStringLiteral("01.03.2026");
    QString name = QStringLiteral("Café Seeblick");
    QString street = QStringLiteral("Strandweg");
    QString plz = QStringLiteral("23701");
    QString ort = QStringLiteral("Eutin");
    QString businessType = QStringLiteral("0101");
    QString operatorName = QStringLiteral("Seeblick Gastro GmbH");
    QString legalForm = QStringLiteral("GMBH");
    QString zb = QStringLiteral("09999");
};

inline Notice notice(const QString &id)
{
    Notice n;
    n.ucId = QStringLiteral("UC-") + id;
    n.btsId = id;
    return n;
}

class ProcessingFixture : public RequestFixture {
protected:
    static void SetUpTestSuite()
    {
        createDatabase("CREATE TABLE IF NOT EXISTS vis_s00 (dat_id integer); DELETE FROM vis_s00;"
                       "INSERT INTO vis_s00 (dat_id) VALUES (1);");
        db->exec(QString::fromUtf8(readFile(sourcePath(QStringLiteral("scripts/match-notices.d/csv-tables.sql")))));
        // Departments D and H; business types of D, and of D and H; communities with and without vehicle letters,
        // below the district keys 01 and 0105.
        db->exec(QStringLiteral(
            "INSERT INTO vis_a0101 (sid, skz, code, bez, kurzb, fb) VALUES"
            " (601, 6, 'LM', 'Lebensmittelüberwachung', 'LM', 'D'), (602, 6, 'VET', 'Veterinärwesen', 'Vet', 'H'),"
            " (301, 3, 'GMBH', 'GmbH', 'GmbH', NULL), (302, 3, 'KG', 'KG', 'KG', NULL);"
            "INSERT INTO vis_a010108 (sid, skz, code, bez, fb) VALUES"
            " (1001, 1, '0101', 'Bäckerei', 'D'), (1002, 1, '0103', 'Metzgerei', 'DH');"
            "INSERT INTO glo_a25 (sid, code, zb, bez, kfz_kz, kat) VALUES"
            " (1, '01', '01', 'Land', NULL, 1), (2, '0105', '0105', 'Kreis', NULL, 3),"
            " (3, '01055', '01055', 'Stadt Ahrensbök', 'AB', 5), (4, '01066', '01066', 'Stadt Oldenburg', NULL, 5),"
            " (5, '09999', '09999', 'Gemeinde ohne Kennzeichen', NULL, 5)"));
        // The register: a bakery of a company, and two establishments that share one trade number.
        db->exec(QStringLiteral(
            "INSERT INTO csv_register (d0101_id, code, bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, "
            "btr_id, btr_bez_art, btr_bezeichnung, btr_vorname, btr_rechtsform, btr_strasse, btr_hausnr, btr_plz, "
            "btr_ort) VALUES "
            "('BTS-1', 'K1', 'Bäckerei Müller', 'Hauptstraße', '5', '23552', 'Lübeck', '0101', "
            "'BTR-1', 'J', 'Müller Backwaren GmbH', NULL, 'GMBH', 'Hauptstraße', '5', '23552', 'Lübeck'),"
            "('BTS-2', 'K2', 'Imbiss Nord', 'Am Hafen', '1', '24103', 'Kiel', '0101', "
            "'BTR-2', 'J', 'Nord Gastro KG', NULL, 'KG', 'Am Hafen', '1', '24103', 'Kiel'),"
            "('BTS-3', 'K3', 'Imbiss Süd', 'Am Markt', '9', '24103', 'Kiel', '0101', "
            "'BTR-2', 'J', 'Nord Gastro KG', NULL, 'KG', 'Am Hafen', '1', '24103', 'Kiel')"));
        load();
        db->exec(QStringLiteral("INSERT INTO vis_d010102 (d0101_id, a010145_sid, nummer) VALUES"
                                " ('BTS-1', 550001, 'GEW-1'), ('BTS-2', 550001, 'GEW-2'), ('BTS-3', 550001, 'GEW-2')"));
    }

    void SetUp() override
    {
        RequestFixture::SetUp();
        // The host's macro expansion: the older-notice query asks for the user's districts.
        previousHooks = installMacroHooks();
        previousWizard = vorlin::setWizardHook([this](TovkCustomConnection *, const QString &BtsId) {
            wizardShownFor << BtsId;
            return wizardAnswer;
        });
        setDepartments(QStringLiteral("DH"));
    }
    void TearDown() override
    {
        conn->rollBack();
        vorlin::setWizardHook(previousWizard);
        installDataRequestHooks(previousHooks);
        RequestFixture::TearDown();
    }

    // The letters of the departments the user may work in, handed to the package as the module does.
    void setDepartments(const QString &letters)
    {
        ASSERT_EQ(exec_statements(conn.get(),
                      QStringLiteral("BEGIN \r vorlin.Set_Mandant_fb(%1);\rEND;").arg(sqlQuoted(letters)), false, false,
                      false, false, false, false, true),
            0);
    }
    // Forgets what the processing wrote, so that the next notice does not meet it as a duplicate.
    void restart()
    {
        conn->rollBack();
        setDepartments(QStringLiteral("DH"));
    }

    static void load()
    {
        db->exec(QString::fromUtf8(readFile(sourcePath(QStringLiteral("scripts/match-notices.d/load.sql")))));
        db->exec(QStringLiteral("TRUNCATE csv_register, csv_notices"));
    }
    // Stages the notice (committed) with its district and, when given, its trade number.
    static void stage(const Notice &n, const QString &tradeNumber = {})
    {
        const QStringList values { n.ucId, n.btsId, n.usecase, n.aendGrund, QStringLiteral("VORLIN"), n.date, n.name,
            n.street, QStringLiteral("3"), n.plz, n.ort, n.businessType, n.date, QStringLiteral("J"), n.operatorName,
            n.legalForm, n.street, QStringLiteral("3"), n.plz, n.ort };
        QStringList quoted;
        for (const QString &v : values)
            quoted << (v.isEmpty() ? QStringLiteral("NULL") : sqlQuoted(v));
        db->exec(QStringLiteral("INSERT INTO csv_notices (uc_id, d_bts_id, usecase, aend_grund, quelle, quelle_datum, "
                                "bts_bezeichnung, strasse, hausnr, plz, ort, betriebsart, gueltig_von, btr_bez_art, "
                                "btr_bezeichnung, btr_rechtsform, btr_strasse, btr_hausnr, btr_plz, btr_ort) "
                                "VALUES (%1)")
                     .arg(quoted.join(QLatin1Char(','))));
        load();
        db->exec(QStringLiteral("UPDATE ein_d_betriebsstaette SET zb = %1 WHERE id = %2")
                     .arg(sqlQuoted(n.zb), sqlQuoted(n.btsId)));
        if (!tradeNumber.isEmpty())
            db->exec(QStringLiteral("INSERT INTO ein_d_registrierung (id, code, nummer) VALUES (%1, '0113', %2);"
                                    "INSERT INTO ein_r_bts_reg (d_bts_id, d_reg_id) VALUES (%3, %1)")
                         .arg(sqlQuoted(QStringLiteral("R") + n.btsId), sqlQuoted(tradeNumber), sqlQuoted(n.btsId)));
    }

    // The notice row as the module hands it over: the use case with its protocol's source and status.
    std::unique_ptr<TovkDatasource> openNotice(const QString &ucId)
    {
        auto source = newThrowAwayDataSource(conn.get(), QStringLiteral("p0"), true);
        EXPECT_TRUE(data_request_found_params(source.get(),
            QStringLiteral("select ein_d_usecase.* , prt.quelle, prt.status \r"
                           "from ein_d_usecase ein_d_usecase \r"
                           "LEFT JOIN ein_d_protokoll prt ON prt.d_bts_id = ein_d_usecase.d_bts_id AND prt.deleted = 0"
                           "\rwhere ein_d_usecase.id = :ID"),
            QStringLiteral("Usecase holen"), boundValues({ ucId }), true));
        return source;
    }
    struct Outcome {
        int code;
        QString text;
    };
    Outcome process(TovkDatasource *Notice, bool Batch)
    {
        QString text = QStringLiteral("<untouched>");
        const int code = ProcessUsecase(Notice, text, Batch);
        return { code, text };
    }

    // A value read on the connection, so that the work not yet committed counts; "<no row>" when none.
    QString value(const QString &SQL, const QStringList &Values = {})
    {
        auto source = newThrowAwayDataSource(conn.get(), QStringLiteral("p0"), true);
        if (!data_request_found_params(source.get(), SQL, QStringLiteral("Test"), boundValues(Values), true))
            return QStringLiteral("<no row>");
        return source->asString(QStringLiteral("v"));
    }

    DataRequestHooks previousHooks;
    vorlin::WizardHook previousWizard;
    bool wizardAnswer = true;
    QStringList wizardShownFor;
};
