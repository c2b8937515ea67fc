// The project tree as a Qt item model for the desktop host's tree view: one column, the
// project and the recycle bin at the top, each node's caption and type icon, renaming in
// place, and dragging folders and items into folders (or onto the recycle bin to delete them).
// Every change goes through the host library's project model, which keeps the tree whole
// when an operation fails.
#pragma once

#include "hostlib/ProjectModel.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <map>

namespace tarvik::desk {

class ProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Id = hostlib::ProjectModel::Id;

    explicit ProjectTreeModel(hostlib::ProjectModel& project, QObject* parent = nullptr);

    hostlib::ProjectModel& project() const { return m_project; }
    QModelIndex indexOf(Id node) const;
    // The node behind an index; ProjectModel::kNone for an invalid index.
    Id nodeAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The caption of the recycle bin, and of a project that has no name yet.
    static QString recycleBinCaption();
    static QString unnamedProjectCaption();

    // The icon of a node's type: drawn once per type and kept.
    QIcon typeIcon(Id node) const;

signals:
    // An operation the person started here (rename, drop) failed; the message says why.
    void operationFailed(const QString& message);

private:
    Id droppedNode(const QMimeData* data) const;
    // Where a drop at row of parent lands: the folder and the position there; kNone when the
    // drop cannot be made.
    Id dropTarget(const QModelIndex& parent, int row, int& position) const;

    hostlib::ProjectModel& m_project;
    mutable std::map<int32_t, QIcon> m_itemIcons;
};

} // namespace tarvik::desk
