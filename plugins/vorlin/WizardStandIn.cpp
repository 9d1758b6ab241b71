#include "plugins/vorlin/WizardStandIn.h"

#include "lib/source/BoundValues.h"
#include "lib/source/DataRequest.h"
#include "lib/source/ThrowAwayDataSource.h"
#include "lib/source/ovkDatasource.h"

#include <memory>

bool wizardStandIn(TovkCustomConnection *Connection, const QString &D_BTS_ID)
{
    const std::unique_ptr<TovkDatasource> work = newThrowAwayDataSource(Connection, QStringLiteral("p0"), true);
    // The flag that the package's checks have just set, as the run reads it; a notice that cannot be read stays open.
    if (data_request(Connection, work.get(),
            QStringLiteral("SELECT 1 FROM ein_d_protokoll prt WHERE prt.d_bts_id = :ID AND prt.deleted = 0 "
                           "AND prt.parameter LIKE :Par1"),
            QStringLiteral("Prüfung Import Vorlin"), boundValues({ D_BTS_ID, QStringLiteral("%VORLIN_DUBLETTE=1%") }),
            true)
        != 0)
        return false;
    work->first();
    return work->eof();
}
