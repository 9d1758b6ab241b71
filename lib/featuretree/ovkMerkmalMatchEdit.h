#pragma once

// The in-place match editor of the feature tree's match and pick cells: the framework's match edit as it is, and
// the repository item that opens it in a cell ("PopupMatch" with one extra button for the form's popup menu).

#include "lib/selection/ovkMatchEdit.h"

#include <QStyledItemDelegate>

class TovkMerkmalMatchEdit : public TovkMatchEdit {
    Q_OBJECT
public:
    using TovkMatchEdit::TovkMatchEdit;
};

class TovkMerkmalMatchEditProperties {
public:
    // The extra button of "PopupMatch" (index 1 of the edit's buttons).
    bool PopupButton = false;
};

class TovkEditRepositoryMerkmalMatchItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TovkEditRepositoryMerkmalMatchItem(QObject *parent = nullptr);

    TovkMerkmalMatchEditProperties &Properties() { return m_properties; }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    // The edit's button with this index was pressed (1: the extra button).
    void buttonClicked(QObject *Sender, int AButtonIndex) const;

private:
    TovkMerkmalMatchEditProperties m_properties;
};
