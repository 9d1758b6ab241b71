#pragma once

// A scripted answer to the print dialog that the code under test opens itself.

#include "tests/support/ModalDialogs.h"

#include <QPrintDialog>
#include <QPrinter>

// Prints to the PDF file through the next print dialog, as chosen there.
inline void printToFileInDialog(const QString &pdf)
{
    onNextDialog([pdf](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        ASSERT_NE(print, nullptr);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        // Past the dialog's own accept, which would take the file from its fields.
        print->done(QDialog::Accepted);
    });
}
