/*
 * Asks whether one found occurrence is to be replaced and reports the answer as the dialog's
 * result code. The constructor builds the label and the buttons; PrepareShow then fills in the
 * text and moves the dialog, and must run before each showing because the position depends on the
 * occurrence.
 */
#include "lib/controls/SynEditConfirmReplaceDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QPoint confirmReplaceDialogPosition(const QRect &editorRect, int x, int y1, int y2, const QSize &dialogSize)
{
    // With an editor from 100 to 900 and a dialog 300 wide, x = 700 is pulled back to 600.
    int left;
    if (dialogSize.width() >= editorRect.width())
        left = editorRect.left() + (editorRect.width() - dialogSize.width()) / 2;
    else
        left = std::min(x, editorRect.left() + editorRect.width() - dialogSize.width());
    // For an editor at top 0 and 600 high the limit is 400: a line from 400 to 420 puts a dialog
    // 120 high at 276, a line ending at 400 puts it at 404.
    const bool lowerThird = y2 > editorRect.top() + editorRect.height() * 2 / 3;
    const int top = lowerThird ? y1 - dialogSize.height() - 4 : y2 + 4;
    return { left, top };
}

TfmSynEditConfirmReplaceDialog::TfmSynEditConfirmReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ersetzen bestätigen"));
    auto *image = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName(QStringLiteral("lblConfirmation"));
    lblConfirmation->setWordWrap(true);
    // It names a text found in the document: a tag in it is text, not markup.
    lblConfirmation->setTextFormat(Qt::PlainText);

    const auto button = [this](const char *name, const QString &caption, TSynReplaceAction action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // The action becomes the result code; raCancel is 0 like QDialog::Rejected, so Escape
        // counts as cancel.
        connect(b, &QPushButton::clicked, this, [this, action] { done(action); });
        return b;
    };
    btnReplace = button("btnReplace", QStringLiteral("&Ja"), raReplace);
    btnSkip = button("btnSkip", QStringLiteral("&Nein"), raSkip);
    btnCancel = button("btnCancel", QStringLiteral("Abbrechen"), raCancel);
    btnReplaceAll = button("btnReplaceAll", QStringLiteral("Ja zu &allen"), raReplaceAll);
    btnReplace->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(image, 0, Qt::AlignTop);
    top->addWidget(lblConfirmation, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : { btnReplace, btnSkip, btnCancel, btnReplaceAll })
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void TfmSynEditConfirmReplaceDialog::PrepareShow(
    const QRect &AEditorRect, int X, int Y1, int Y2, const QString &AReplaceText)
{
    lblConfirmation->setText(QStringLiteral("Dieses Auftreten von \"%1\" ersetzen?").arg(AReplaceText));
    // The size must be settled after the new text is set and before the move, since the position
    // is computed from it.
    adjustSize();
    move(confirmReplaceDialogPosition(AEditorRect, X, Y1, Y2, frameGeometry().size()));
}
