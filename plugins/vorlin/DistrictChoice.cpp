#include "plugins/vorlin/DistrictChoice.h"

#include "plugins/vorlin/Tfrm_vorlin_ueb_bezirk.h"

#include <utility>

namespace {

DistrictChooser &installed()
{
    static DistrictChooser chooser;
    return chooser;
}

} // namespace

DistrictChooser installDistrictChooser(DistrictChooser Chooser)
{
    return std::exchange(installed(), std::move(Chooser));
}

DistrictChoice chooseDistrict(TovkCustomConnection *Connection, int Count)
{
    return installed() ? installed()(Connection, Count) : showDistrictDialog(Connection, Count);
}
