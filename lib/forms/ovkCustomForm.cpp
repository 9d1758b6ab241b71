/*
 * Derives the window type, form kind and container mark together from CreateContainer.
 */
#include "lib/forms/ovkCustomForm.h"

TovkCustomForm::TovkCustomForm(QWidget *AOwner, bool CreateContainer)
    : QWidget(AOwner, CreateContainer ? Qt::Widget : Qt::Window)
    , FovkFormKind(CreateContainer ? bfkContainer : bfkNormal)
    , FInContainer(CreateContainer)
{
}
