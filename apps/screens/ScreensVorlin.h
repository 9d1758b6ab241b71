#pragma once

// Entries of the windows of the import plug-in.

class ScreenShot;

void screenDistrictDialog(ScreenShot &Shot);
// The import wizard for the demo notice of db/demo/wizard-notice.sql, one entry per page.
void screenWizardDuplicates(ScreenShot &Shot);
void screenWizardBusinessTypes(ScreenShot &Shot);
void screenWizardDistricts(ScreenShot &Shot);
void screenWizardSummary(ScreenShot &Shot);
// The selection dialogs the wizard opens, through the definitions the database ships.
void screenWizardBusinessTypeSelection(ScreenShot &Shot);
void screenWizardDistrictSelection(ScreenShot &Shot);
