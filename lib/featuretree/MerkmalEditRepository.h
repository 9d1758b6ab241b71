#pragma once

// The feature tree's edit repository: one item per kind of in-place editor, each opening the framework's editor
// of its kind ("Mask", "Check", "Spin", "Date", "Time", "Memo", "Match", "PopupMatch", "Label").

#include "lib/featuretree/MerkmalEditButtons.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;
class TovkEditRepositoryDateItem;
class TovkEditRepositoryMemoItem;
class TovkEditRepositoryMerkmalMatchItem;
class TovkEditRepositorySpinItem;

class MerkmalEditRepository : public QObject {
    Q_OBJECT
public:
    explicit MerkmalEditRepository(QObject *parent = nullptr);

    // The editor of the kind, without its values; nullptr for an unknown kind.
    QWidget *create(const QString &Kind, QWidget *Parent) const;
    // The buttons an editor of the kind shows, read once from such an editor.
    const MerkmalEditButtons &buttonsOf(const QString &Kind) const;

    TovkEditRepositoryDateItem *Date;
    TovkEditRepositoryMemoItem *Memo;
    TovkEditRepositorySpinItem *Spin;
    TovkEditRepositoryMerkmalMatchItem *Match;
    TovkEditRepositoryMerkmalMatchItem *PopupMatch;

private:
    mutable QHash<QString, MerkmalEditButtons> m_buttons;
};
