#pragma once

// The question before each replacement in the text editor, placed beside the occurrence.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QPushButton;

// What the user answered; also the dialog's result code.
enum TSynReplaceAction { raCancel = 0, raSkip, raReplace, raReplaceAll };

// Where a dialog of the given size goes for an occurrence at X whose line spans Y1 to Y2 (screen coordinates)
// in an editor with the client rectangle EditorRect: centred on a narrower editor, else from X but not past its
// right edge; above the line when Y2 lies below two thirds of the editor's height, else 4 pixels below it.
QPoint confirmReplaceDialogPosition(const QRect &editorRect, int x, int y1, int y2, const QSize &dialogSize);

class TfmSynEditConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfmSynEditConfirmReplaceDialog(QWidget *parent = nullptr);

    void PrepareShow(const QRect &AEditorRect, int X, int Y1, int Y2, const QString &AReplaceText);

    QLabel *lblConfirmation = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnSkip = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReplaceAll = nullptr;
};
