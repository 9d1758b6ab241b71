#pragma once

// Entries of the windows of the foundation, the data layer's windows and the controls.

class ScreenShot;

void screenProgressForm(ScreenShot &Shot);
void screenProgressDialog(ScreenShot &Shot);
void screenDebugDialog(ScreenShot &Shot);
void screenReconcileDialog(ScreenShot &Shot);
void screenSqlErrorWindow(ScreenShot &Shot);
void screenMemoWindow(ScreenShot &Shot);
void screenNoticeForm(ScreenShot &Shot);
void screenChoiceDialog(ScreenShot &Shot);
void screenMessageDlgCheck(ScreenShot &Shot);
void screenInfoMessage(ScreenShot &Shot);
void screenQuestion(ScreenShot &Shot);
void screenStdDialog(ScreenShot &Shot);
void screenPageControl(ScreenShot &Shot);
