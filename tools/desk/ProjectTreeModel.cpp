/*
 * Presents a ProjectModel as a one-column Qt tree whose two top rows are the project and the
 * recycle bin. Every index carries its node's id as the internal id, so parent, data, flags and
 * the drop methods read the node back from the index. Any treeChanged signal resets the whole
 * model. Renames arrive through setData, and a drag carries one node id in a private MIME format;
 * a drop either moves the node or, onto the recycle bin, removes it. Errors that ProjectModel
 * raises are caught and sent out through operationFailed, and the drawn item icons are cached per
 * type id.
 */
#include "ProjectTreeModel.h"

#include "platform/Error.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

namespace tarvik::desk {
namespace {

using hostlib::ProjectModel;

// mimeData writes this format and droppedNode reads it; data without it is refused by
// canDropMimeData.
const QString kNodeMimeType = QStringLiteral("application/x-tarvik-desk-node");

// Each calculation type has a mark of its own; the key is its name in config.ini.
struct TypeMark {
    const char* configKey;
    const char* glyph;
    QRgb colour;
};
// These marks are matched against ItemType::configKey in typeIcon; a type whose key is not listed
// gets the style's file icon.
const TypeMark kTypeMarks[] = {
    {"钢筋支架", "支", qRgb(40, 110, 190)},
    {"钢结构强度稳定性", "稳", qRgb(200, 120, 30)},
    {"钢结构连接", "连", qRgb(40, 150, 90)},
    {"格构柱计算", "格", qRgb(150, 60, 160)},
};

QIcon drawTypeIcon(const QString& glyph, QColor colour) {
    QIcon icon;
    // Three sizes are drawn so that QIcon can pick the closest one for the tree or the tool bar.
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The half-pixel inset keeps the antialiased edge inside the pixmap; the corner radius is
        // a fifth of the size, for example 3.2 px at 16.
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font = QApplication::font();
        // The glyph is three quarters of the icon's height: 12 px at 16 and 24 px at 32.
        font.setPixelSize(size * 3 / 4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

ProjectTreeModel::ProjectTreeModel(ProjectModel& project, QObject* parent)
    : QAbstractItemModel(parent), m_project(project) {
    // The project model tells only that its tree changed; node ids stay the same, so the view
    // keeps its place when the tree is read afresh.
    connect(&m_project, &ProjectModel::treeChanged, this, [this] {
        // A reset invalidates every index, but because node ids persist, indexOf rebuilds the
        // index of any node the view held.
        beginResetModel();
        endResetModel();
    });
}

QString ProjectTreeModel::recycleBinCaption() {
    return QStringLiteral("回收站");
}

QString ProjectTreeModel::unnamedProjectCaption() {
    return QStringLiteral("未命名工程");
}

QModelIndex ProjectTreeModel::indexOf(Id node) const {
    if (node == ProjectModel::kNone || !m_project.contains(node)) {
        return {};
    }
    // The row comes from the node's place among its parent's children, so the index matches what
    // index() would create for that row.
    return createIndex(m_project.row(node), 0, static_cast<quintptr>(node));
}

ProjectTreeModel::Id ProjectTreeModel::nodeAt(const QModelIndex& index) const {
    if (!index.isValid()) {
        return ProjectModel::kNone;
    }
    // The node is not checked here; callers test contains() themselves.
    return static_cast<Id>(index.internalId());
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        // This order puts the project at row 0 and the bin at row 1, matching rowCount's 2 for the
        // root.
        const Id top[] = {ProjectModel::kProject, ProjectModel::kRecycleBin};
        return row < 2 ? createIndex(row, 0, static_cast<quintptr>(top[row])) : QModelIndex();
    }
    const std::vector<Id>& children = m_project.children(nodeAt(parent));
    if (row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, 0, static_cast<quintptr>(children[static_cast<size_t>(row)]));
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
    Id node = nodeAt(child);
    if (node == ProjectModel::kNone || !m_project.contains(node)) {
        return {};
    }
    // A parent of kNone, or one the project does not contain, gives the invalid index, which the
    // view treats as the root.
    return indexOf(m_project.parent(node));
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return 2;
    }
    // Only column 0 has children, because the model has a single column.
    if (parent.column() != 0) {
        return 0;
    }
    Id node = nodeAt(parent);
    return m_project.contains(node) ? static_cast<int>(m_project.children(node).size()) : 0;
}

int ProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QIcon ProjectTreeModel::typeIcon(Id node) const {
    QStyle* style = QApplication::style();
    switch (m_project.kind(node)) {
    case ProjectModel::Kind::Project:
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    case ProjectModel::Kind::RecycleBin:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case ProjectModel::Kind::Folder:
        return style->standardIcon(QStyle::SP_DirIcon);
    case ProjectModel::Kind::Item:
        break;
    }
    int32_t typeId = m_project.typeId(node);
    // Each type's icon is drawn once; later calls for the same type id return the cached icon.
    auto known = m_itemIcons.find(typeId);
    if (known != m_itemIcons.end()) {
        return known->second;
    }
    QIcon icon;
    if (const hostlib::ItemType* type = m_project.config().byId(typeId)) {
        for (const TypeMark& mark : kTypeMarks) {
            // The loop does not stop at a match, so a later mark with the same key would win.
            if (type->configKey == QString::fromUtf8(mark.configKey)) {
                icon = drawTypeIcon(QString::fromUtf8(mark.glyph), QColor(mark.colour));
            }
        }
    }
    if (icon.isNull()) {
        icon = style->standardIcon(QStyle::SP_FileIcon);
    }
    m_itemIcons[typeId] = icon;
    return icon;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
    Id node = nodeAt(index);
    if (node == ProjectModel::kNone || !m_project.contains(node)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The bin always shows the same caption, whatever caption the project stores for it.
        if (node == ProjectModel::kRecycleBin) {
            return recycleBinCaption();
        }
        QString caption = m_project.caption(node);
        // Only DisplayRole gets the placeholder, so an editor opened on an unnamed project starts
        // from empty text.
        if (node == ProjectModel::kProject && caption.isEmpty() && role == Qt::DisplayRole) {
            return unnamedProjectCaption();
        }
        return caption;
    }
    case Qt::DecorationRole:
        return typeIcon(node);
    case Qt::ToolTipRole:
        if (m_project.kind(node) == ProjectModel::Kind::Item) {
            if (const hostlib::ItemType* type = m_project.config().byId(m_project.typeId(node))) {
                return type->configKey;
            }
        }
        return {};
    default:
        return {};
    }
}

bool ProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Id node = nodeAt(index);
    if (role != Qt::EditRole || node == ProjectModel::kNone) {
        return false;
    }
    QString name = value.toString();
    // An unchanged name returns without calling rename, so the project model is not changed by
    // that edit.
    if (name == m_project.caption(node)) {
        return false;
    }
    // Called from the view's event handlers, where nothing may escape.
    return guarded("ProjectTreeModel.setData", [&] {
        try {
            // When rename raises an Error, the message goes out through operationFailed and false
            // tells the view that the edit failed.
            m_project.rename(node, name);
        } catch (const Error& e) {
            emit operationFailed(e.message());
            return false;
        }
        return true;
    });
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex& index) const {
    Id node = nodeAt(index);
    if (node == ProjectModel::kNone || !m_project.contains(node)) {
        // The root gets the drop flag alone; canDropMimeData still refuses a drop there, because
        // dropTarget finds no node for it.
        return Qt::ItemIsDropEnabled;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    ProjectModel::Kind kind = m_project.kind(node);
    bool inBin = m_project.isInRecycleBin(node);
    // Only folders and items outside the bin can be renamed or dragged; the project, the bin and
    // anything in the bin cannot.
    if (kind == ProjectModel::Kind::Folder || kind == ProjectModel::Kind::Item) {
        if (!inBin) {
            flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
        }
    }
    if (kind == ProjectModel::Kind::Project || kind == ProjectModel::Kind::RecycleBin ||
        (kind == ProjectModel::Kind::Folder && !inBin)) {
        flags |= Qt::ItemIsDropEnabled;
    }
    if (kind == ProjectModel::Kind::Item) {
        // The flag lets the view skip asking an item for its children.
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}

Qt::DropActions ProjectTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList ProjectTreeModel::mimeTypes() const {
    return {kNodeMimeType};
}

QMimeData* ProjectTreeModel::mimeData(const QModelIndexList& indexes) const {
    // Only a single node can be dragged; for any other selection no data is made and no drag
    // starts.
    if (indexes.size() != 1) {
        return nullptr;
    }
    auto* data = new QMimeData;
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << static_cast<qint32>(nodeAt(indexes.first()));
    data->setData(kNodeMimeType, bytes);
    return data;
}

ProjectTreeModel::Id ProjectTreeModel::droppedNode(const QMimeData* data) const {
    if (!data || !data->hasFormat(kNodeMimeType)) {
        return ProjectModel::kNone;
    }
    qint32 node = ProjectModel::kNone;
    QDataStream(data->data(kNodeMimeType)) >> node;
    // An id whose node no longer exists turns into kNone, and the drop is then refused.
    return m_project.contains(node) ? node : ProjectModel::kNone;
}

ProjectTreeModel::Id ProjectTreeModel::dropTarget(const QModelIndex& parent, int row,
                                                  int& position) const {
    Id target = nodeAt(parent);
    if (target == ProjectModel::kNone || !m_project.contains(target)) {
        return ProjectModel::kNone;
    }
    // The view passes row -1 when the drop lands on the node itself rather than between its
    // children, so the node goes to the end.
    position = row < 0 ? ProjectModel::kAtEnd : row;
    return target;
}

bool ProjectTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent) const {
    int position = 0;
    Id node = droppedNode(data);
    Id target = dropTarget(parent, row, position);
    if (action != Qt::MoveAction || node == ProjectModel::kNone || target == ProjectModel::kNone) {
        return false;
    }
    // A drop onto the bin is a removal, and it is checked before the in-bin tests below.
    if (target == ProjectModel::kRecycleBin) {
        return m_project.canRemove(node);
    }
    // Apart from a drop onto the bin itself, nothing moves into, out of or within the bin by
    // dragging.
    if (m_project.isInRecycleBin(target) || m_project.isInRecycleBin(node)) {
        return false;
    }
    // Not into itself or its own content.
    for (Id above = target; above != ProjectModel::kNone; above = m_project.parent(above)) {
        if (above == node) {
            return false;
        }
    }
    return true;
}

bool ProjectTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                    int column, const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    int position = 0;
    Id node = droppedNode(data);
    Id target = dropTarget(parent, row, position);
    // A row counts the node itself when it moves down among its own siblings.
    if (target != ProjectModel::kRecycleBin && position != ProjectModel::kAtEnd &&
        m_project.parent(node) == target && m_project.row(node) < position) {
        --position;
    }
    // A failed move or removal is reported through operationFailed, and the drop does not raise an
    // error.
    guardedVoid("ProjectTreeModel.dropMimeData", [&] {
        try {
            if (target == ProjectModel::kRecycleBin) {
                m_project.remove(node);
            } else {
                m_project.move(node, target, position);
            }
        } catch (const Error& e) {
            emit operationFailed(e.message());
        }
    });
    // The move is done: the view must not remove the dragged row itself as well.
    return false;
}

} // namespace tarvik::desk
