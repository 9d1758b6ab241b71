/*
 * Opens a frameless match edit in a tree cell and, when PopupButton is set, turns clicks on its
 * extra button into the buttonClicked signal.
 */
#include "lib/featuretree/ovkMerkmalMatchEdit.h"

#include <QIcon>

TovkEditRepositoryMerkmalMatchItem::TovkEditRepositoryMerkmalMatchItem(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *TovkEditRepositoryMerkmalMatchItem::createEditor(
    QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *edit = new TovkMerkmalMatchEdit(parent);
    edit->setFrame(false);
    if (m_properties.PopupButton) {
        edit->addButton(QIcon(), QStringLiteral("Menü"));
        // The earlier handler is captured before this assignment replaces it, so button 0 still
        // reaches it.
        edit->OnButtonClick = [this, previous = edit->OnButtonClick](TovkButtonEdit *Sender, int AButtonIndex) {
            if (AButtonIndex == 1)
                Q_EMIT buttonClicked(Sender, AButtonIndex);
            else if (previous)
                previous(Sender, AButtonIndex);
        };
    }
    return edit;
}
