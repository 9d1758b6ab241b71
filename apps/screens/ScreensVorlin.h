#pragma once

// Entries of the windows of the import plug-in.

class ScreenShot;

void screenDistrictDialog(ScreenShot &Shot);
// The import wizard for one demo notice: the page it opens on and the pages one, two and three steps further.
void screenWizardStart(ScreenShot &Shot);
void screenWizardSecond(ScreenShot &Shot);
void screenWizardThird(ScreenShot &Shot);
void screenWizardSummary(ScreenShot &Shot);
