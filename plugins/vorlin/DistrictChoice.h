#pragma once

// The question before several notices of the trade-register interface are confirmed in one run: whether to go on,
// and the supervision district for the departments of those notices. The district dialog answers it unless a
// chooser is installed (tests script the answer); unattended the answer is "go on, no district".

#include <QString>

#include <functional>

class TovkCustomConnection;

struct DistrictChoice {
    bool accepted = true;
    // The chosen district's SID; 0 or -1 when none was chosen.
    int a0150_sid = -1;
};

using DistrictChooser = std::function<DistrictChoice(TovkCustomConnection *Connection, int Count)>;

// Returns the chooser installed before; an empty one brings the default back.
DistrictChooser installDistrictChooser(DistrictChooser Chooser);
DistrictChoice chooseDistrict(TovkCustomConnection *Connection, int Count);
