#include "plugins/vorlin/DistrictChoice.h"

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
    return installed() ? installed()(Connection, Count) : DistrictChoice {};
}
