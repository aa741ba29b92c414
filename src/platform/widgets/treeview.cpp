/*
 * Wraps a one-column QTreeWidget whose items are TreeNode objects, keeping beside it a title key
 * map, a folder key map and a list of nodes in insertion order that gives them 1-based indexes.
 * add checks pictures and key, records the node, then attaches its item to its parent, to the
 * tree, or to a pending list while a Batch is open; the outermost Batch flushes pending items in
 * one call. Methods that touch the tree's structure flush first. Icons are resolved through the
 * image list and cached per list revision.
 */
#include "treeview.h"

#include "imagelist.h"
#include "turkish.h"
#include "widgeterrors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool digitsOnly(const QString &key)
{
    // An empty key counts as digits only; every caller tests for an empty key before calling.
    return std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Tells its owner when a key press moved the selection to another node.
class NodeTree final : public QTreeWidget {
public:
    NodeTree(QWidget *parent, std::function<void(QTreeWidgetItem *)> moved)
        : QTreeWidget(parent)
        , m_moved(std::move(moved))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Compares the current item before and after the base handling: it reports when a selected
        // item is current afterwards and is either a different item or one that was not selected
        // before, so keys that leave the selection as it was report nothing.
        QTreeWidgetItem *before = currentItem();
        const bool wasSelected = before && before->isSelected();
        QTreeWidget::keyPressEvent(event);
        QTreeWidgetItem *after = currentItem();
        if (after && after->isSelected() && (after != before || !wasSelected))
            m_moved(after);
    }

private:
    std::function<void(QTreeWidgetItem *)> m_moved;
};

} // namespace

TreeView::TreeView(QWidget *parent)
    : QWidget(parent)
{
    m_tree = new NodeTree(this, [this](QTreeWidgetItem *item) { userMoved(item); });
    m_tree->setColumnCount(1);
    m_tree->header()->hide();
    m_tree->setSortingEnabled(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setExpandsOnDoubleClick(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // Focus given to the view goes to the tree, and the view takes the tree's focus policy.
    setFocusProxy(m_tree);
    setFocusPolicy(m_tree->focusPolicy());

    // Mouse presses arrive at the viewport, not the tree, so the filter for mouseDown is put
    // there.
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TreeView::selectionChanged);
    // A click reports a move only when the clicked item ends up selected; select() calls from code
    // go through neither this nor NodeTree's key handling, so they do not emit nodeClick.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->isSelected())
            userMoved(item);
    });
}

TreeView::~TreeView()
{
    // The items go with the tree widget; the nodes must not be reached from its signals.
    m_tree->blockSignals(true);
    m_tree->viewport()->removeEventFilter(this);
    // Pending items are not in the tree yet, so deleting the tree would not free them.
    qDeleteAll(m_pending);
    // The nodes ask this view for their pictures: they go while it is whole.
    delete m_tree;
}

TreeView::Batch::Batch(TreeView &view)
    : m_view(view)
{
    // A count rather than a flag, so Batches can nest.
    ++m_view.m_batches;
}

TreeView::Batch::~Batch()
{
    // Only the outermost Batch to close flushes.
    if (--m_view.m_batches == 0)
        m_view.flush();
}

void TreeView::flush()
{
    if (m_pending.isEmpty())
        return;
    // The pending list is emptied before the items are added, so a later flush has nothing left to
    // add again.
    const QList<QTreeWidgetItem *> items = std::exchange(m_pending, {});
    m_tree->addTopLevelItems(items);
}

void TreeView::clear()
{
    // The cached parent would otherwise point at a deleted node.
    m_lastParent = nullptr;
    // A tree is mostly rebuilt with as many nodes as it had.
    for (KeyMap *keys : {&m_titleKeys, &m_folderKeys}) {
        const qsizetype n = keys->size();
        keys->clear();
        keys->reserve(n);
    }
    m_iconSelected = nullptr;
    m_nodes.clear();
    // Pending items are in no tree that would free them, so they are deleted here.
    qDeleteAll(std::exchange(m_pending, {}));
    m_tree->clear();
}

void TreeView::reserve(qsizetype nodes, NodeKind kind)
{
    KeyMap &keys = keysOf(kind);
    // Adds to the current size, so reserving for a second group of nodes keeps room for the first.
    keys.reserve(keys.size() + nodes);
    m_nodes.reserve(m_nodes.size() + size_t(nodes));
}

void TreeView::setImageList(ImageList *list)
{
    m_imageList = list;
    // Resets the cached revision so that iconFor compares it against the new list and refills its
    // cache.
    m_iconRevision = -1;
    m_tree->viewport()->update(); // the nodes give their pictures when painted
}

// Validates a key for rekey: an empty key passes, a title key may not be all digits, and a key may
// clash only with the node itself, so giving a node its own key again passes.
void TreeView::checkKey(const Key &key, NodeKind kind, const TreeNode *self) const
{
    if (key.text.isEmpty())
        return;
    if (kind == NodeKind::Title && digitsOnly(key.text))
        throw widgeterrors::make(widgeterrors::InvalidKey);
    const TreeNode *other = keysOf(kind).value(key);
    if (other && other != self)
        throw widgeterrors::make(widgeterrors::KeyNotUnique);
}

void TreeView::checkImage(const QVariant &image) const
{
    if (!image.isValid() || image.isNull())
        return;
    // An exact int in 1..count is accepted without asking the list; with 5 images, 3 returns here
    // while 0 and 6 fall through to resolve.
    if (image.metaType() == QMetaType::fromType<int>() && m_imageList) {
        const int index = *static_cast<const int *>(image.constData());
        if (index >= 1 && index <= m_imageList->count())
            return;
    }
    // An empty string stands for no picture.
    if (image.typeId() == QMetaType::QString && image.toString().isEmpty())
        return;
    // Any other reference needs a list to be resolved against.
    if (!m_imageList)
        throw widgeterrors::make(widgeterrors::ElementNotFound);
    m_imageList->resolve(image); // throws for an unknown key or index
}

TreeNode *TreeView::add(const QString &parentKey, const QString &key, const QString &text, const QVariant &image,
                        const QVariant &selectedImage, NodeKind kind)
{
    TreeNode *parentNode = nullptr;
    if (!parentKey.isEmpty()) {
        // Consecutive adds under the same parent reuse the last lookup; folders are searched
        // before titles, and node() throws ElementNotFound when neither has the key.
        if (!m_lastParent || parentKey != m_lastParentKey) {
            m_lastParent = findFolder(parentKey);
            if (!m_lastParent)
                m_lastParent = node(parentKey);
            m_lastParentKey = parentKey;
        }
        parentNode = m_lastParent;
    }
    // All checks run before the node is made, so a throw leaves no node behind and no key taken.
    checkImage(image);
    checkImage(selectedImage);
    // The key's place is checked and taken in one lookup.
    TreeNode **place = nullptr;
    if (!key.isEmpty()) {
        if (kind == NodeKind::Title && digitsOnly(key))
            throw widgeterrors::make(widgeterrors::InvalidKey);
        // operator[] makes a null entry for a new key, filled once the node exists; a non-null
        // entry means the key is already used.
        place = &keysOf(kind)[Key(key)];
        if (*place)
            throw widgeterrors::make(widgeterrors::KeyNotUnique);
    }
    auto *n = new TreeNode(this, key, text, kind, image, selectedImage);
    if (place)
        *place = n;
    m_nodes.push_back(n);
    // A child goes straight under its parent even during a batch; only top-level items wait in
    // m_pending.
    if (parentNode)
        parentNode->item()->addChild(n->item());
    else if (m_batches > 0)
        m_pending.append(n->item());
    else
        m_tree->addTopLevelItem(n->item());
    return n;
}

void TreeView::forget(TreeNode *node, QSet<const TreeNode *> &gone)
{
    // Recurses into children first, so every node of the subtree is in gone and its key released
    // before the items are deleted.
    for (int i = 0; i < node->childCount(); ++i) {
        if (TreeNode *c = node->child(i))
            forget(c, gone);
    }
    gone.insert(node);
    if (!node->key().isEmpty())
        keysOf(node->kind()).remove(Key(node->key()));
    if (m_iconSelected == node)
        m_iconSelected = nullptr;
}

void TreeView::remove(const QString &key)
{
    // node() throws for an unknown key before anything is changed.
    TreeNode *n = node(key);
    m_lastParent = nullptr;
    // Flushing first leaves m_pending holding no pointer to an item deleted below.
    flush();
    QSet<const TreeNode *> gone;
    forget(n, gone);
    // The subtree leaves the index list, so later nodes move down: with node 2 and its one child
    // at 3 removed, node 4 becomes index 2.
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(), [&gone](TreeNode *p) { return gone.contains(p); }),
                  m_nodes.end());
    delete n->item(); // its children with it; the tree may select another item now
}

TreeNode *TreeView::find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    const Key k(key);
    if (TreeNode *title = m_titleKeys.value(k))
        return title;
    return m_folderKeys.value(k);
}

TreeNode *TreeView::findTitle(const QString &key) const
{
    return key.isEmpty() ? nullptr : m_titleKeys.value(Key(key));
}

TreeNode *TreeView::findFolder(const QString &key) const
{
    return key.isEmpty() ? nullptr : m_folderKeys.value(Key(key));
}

TreeNode *TreeView::node(const QString &key) const
{
    TreeNode *n = find(key);
    if (!n)
        throw widgeterrors::make(widgeterrors::ElementNotFound);
    return n;
}

TreeNode *TreeView::nodeAt(int index) const
{
    // Indexes are 1-based: with 3 nodes, 1 to 3 are valid and 0 or 4 throws.
    if (index < 1 || index > count())
        throw widgeterrors::make(widgeterrors::IndexOutOfBounds);
    return m_nodes[size_t(index - 1)];
}

TreeNode *TreeView::selectedNode() const
{
    const QList<QTreeWidgetItem *> items = m_tree->selectedItems();
    // The tree uses single selection, so the first selected item is the only one.
    return items.isEmpty() ? nullptr : nodeFor(items.first());
}

void TreeView::clearSelection()
{
    flush();
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
}

void TreeView::refresh()
{
    flush();
    m_tree->viewport()->update();
}

TreeNode *TreeView::nodeFor(const QTreeWidgetItem *item) const
{
    // Items of another type are not TreeNodes and give null rather than a bad cast.
    if (!item || item->type() != TreeNode::ItemType)
        return nullptr;
    return static_cast<TreeNode *>(const_cast<QTreeWidgetItem *>(item));
}

int TreeView::indexOf(const TreeNode *node) const
{
    const auto it = std::find(m_nodes.cbegin(), m_nodes.cend(), node);
    // 0 for a node not in the list, otherwise its 1-based place.
    return it == m_nodes.cend() ? 0 : int(it - m_nodes.cbegin()) + 1;
}

void TreeView::rekey(TreeNode *node, const QString &key)
{
    const Key k(key);
    // Checked before anything changes, so a rejected key leaves the old one registered.
    checkKey(k, node->kind(), node);
    // The parent cache is keyed by a key string, which may be the one being changed.
    m_lastParent = nullptr;
    KeyMap &keys = keysOf(node->kind());
    if (!node->m_key.isEmpty())
        keys.remove(Key(node->m_key));
    node->m_key = key;
    if (!key.isEmpty())
        keys.insert(k, node);
}

void TreeView::select(TreeNode *node)
{
    flush();
    // Expands every ancestor so the item can be shown and scrolled into view.
    for (QTreeWidgetItem *p = node->item()->parent(); p; p = p->parent())
        p->setExpanded(true);
    m_tree->setCurrentItem(node->item());
    node->item()->setSelected(true);
    m_tree->scrollToItem(node->item());
}

QIcon TreeView::iconFor(const TreeNode *node) const
{
    QVariant ref = node->image();
    // The selected picture replaces the normal one only when the node is selected and has one set.
    if (node->isSelected() && node->selectedImage().isValid() && !node->selectedImage().isNull())
        ref = node->selectedImage();
    int index = 0;
    if (m_imageList) {
        try {
            // A failed resolve leaves index 0, the slot for no picture.
            index = m_imageList->resolve(ref);
        } catch (const db::Error &) {
            // The list was changed after the node was added: no picture.
        }
    }
    const int revision = m_imageList ? m_imageList->revision() : -1;
    // The cache has count + 1 slots so that indexes 1..count fit beside slot 0; with 4 images it
    // has 5. A new revision or an index past the end drops every cached icon.
    if (revision != m_iconRevision || size_t(index) >= m_icons.size()) {
        const size_t n = m_imageList ? size_t(m_imageList->count()) + 1 : 1;
        m_icons.assign(n, std::nullopt);
        m_iconRevision = revision;
    }
    std::optional<QIcon> &icon = m_icons[size_t(index)];
    if (!icon) {
        const QPixmap pm = index > 0 ? m_imageList->pixmap(index) : QPixmap();
        // A null pixmap gives an empty icon, which is cached like any other.
        icon = pm.isNull() ? QIcon() : QIcon(pm);
    }
    return *icon;
}

void TreeView::selectionChanged()
{
    TreeNode *now = selectedNode();
    // m_iconSelected is the node last told it was drawn as selected; an unchanged selection
    // repaints nothing.
    if (now == m_iconSelected)
        return;
    TreeNode *before = m_iconSelected;
    m_iconSelected = now;
    // Both the old and new node are told, so each redraws with the picture for its new state.
    if (before)
        before->pictureChanged();
    if (now)
        now->pictureChanged();
}

void TreeView::userMoved(QTreeWidgetItem *item)
{
    if (TreeNode *n = nodeFor(item))
        emit nodeClick(n);
}

bool TreeView::eventFilter(QObject *watched, QEvent *event)
{
    // Reports every press on the viewport and lets the event go on to the tree.
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        emit mouseDown(me->button(), me->modifiers(), me->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}
