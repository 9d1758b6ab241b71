#pragma once

// The duty checks of the feature tree over all its cells: duty cells (with their radio groups), duty groups of
// which one member must be filled, and conditional groups whose empty rows are exempt until a member is filled.

#include <QString>

class TovkMerkmalEditors;
class TovkMerkmalItems;

// True when nothing is missing; MissingFields lists one line per missing row or group, each followed by CR LF,
// in the order of the rows.
bool CheckDutyFieldsExt(const TovkMerkmalEditors &Editors, const TovkMerkmalItems &Items, QString &MissingFields);
// The short form without the conditional groups.
bool CheckDutyFields(const TovkMerkmalEditors &Editors);
