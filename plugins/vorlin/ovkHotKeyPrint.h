#pragma once

// The preview of the library's reports: Ctrl+Shift+P prints the report shown; Ctrl+P alone does not.

#include "platform/report/ReportPreview.h"

class TovkHotKeyPrint : public ReportPreview {
    Q_OBJECT
public:
    explicit TovkHotKeyPrint(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
};
