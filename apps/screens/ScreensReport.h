#pragma once

// Entries of the windows of the stored reports.

class ScreenShot;

// The notice report of a demo notice in its preview, with the preview's tool bar.
void screenReportPreview(ScreenShot &Shot);
