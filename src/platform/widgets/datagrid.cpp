/*
 * Shows a data control's records in a table that stores one row at a time. Before the current cell
 * moves to another row, whether by keys, mouse, header clicks or the selection model, canLeaveRow
 * submits the row being left and cancels the move if the submit is refused. The delegate tracks
 * the open editor so that its text can be committed before a submit. The model's controlMoved
 * keeps the grid on the control's record, and currentChanged moves the control to the grid's row.
 * Grids are built from form specs of the kind "grid".
 */
#include "datagrid.h"

#include "datacontrol.h"
#include "dberror.h"
#include "formloader.h"
#include "formspec.h"
#include "messagebox.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Asks the grid before the current cell moves to another row.
class GridSelection : public QItemSelectionModel {
public:
    // canLeave receives the row the current cell would move to and returns false to block the
    // move.
    GridSelection(QAbstractItemModel *model, QObject *parent, std::function<bool(int)> canLeave)
        : QItemSelectionModel(model, parent)
        , m_canLeave(std::move(canLeave))
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // Only a move between two valid rows is asked about. A move within a row, from no current
        // cell, or to no cell goes straight through. A refused move returns before the base call,
        // so the current index and the selection stay where they were.
        if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row()
            && !m_canLeave(index.row()))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    std::function<bool(int)> m_canLeave;
};

// Tells the grid which editor is open, so that its text can be taken before a row is stored.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(QObject *parent, std::function<void(QWidget *)> opened, std::function<void(QWidget *)> closed)
        : QStyledItemDelegate(parent)
        , m_opened(std::move(opened))
        , m_closed(std::move(closed))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A cell's editor holds its stored value whole, however long.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(std::numeric_limits<int>::max());
        // Reported before the editor is returned, so the grid knows the editor as soon as it can
        // be typed into.
        m_opened(editor);
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // Reported before the base destroys the editor, so the grid drops its pointer while the
        // editor still exists.
        m_closed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    std::function<void(QWidget *)> m_opened;
    std::function<void(QWidget *)> m_closed;
};

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new RecordsetModel(this))
{
    setModel(m_model);
    QItemSelectionModel *old = selectionModel();
    // setSelectionModel does not delete the model it replaces, so the old one is deleted here by
    // hand.
    setSelectionModel(new GridSelection(m_model, this, [this](int row) { return canLeaveRow(row); }));
    delete old;
    setItemDelegate(new GridDelegate(
        this, [this](QWidget *editor) { m_editor = editor; },
        [this](QWidget *editor) {
            // Cleared only when the editor that closes is the one recorded; a stale close leaves a
            // newer editor in place.
            if (m_editor == editor)
                m_editor = nullptr;
        }));

    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts on a double click, on the platform's edit key, or on any typed key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    // Selecting everything and pressing Delete would empty the table without a question.
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(false);
    // Column widths are set by the window's own formulas, however narrow.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setHighlightSections(false);
    // Clicks on either header pass through eventFilter first, so a click that would change the row
    // can be refused.
    verticalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    // Kept so that changeEvent can put the header back on this font after the grid's font changes.
    m_headFont = horizontalHeader()->font();
    fitRowHeight();

    connect(m_model, &RecordsetModel::controlMoved, this, &DataGrid::followControl);
    // A refresh keeps the widths the columns were given.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Widths are read before the reset, while the old columns still exist.
        m_widths.clear();
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_widths << columnWidth(c);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_editor = nullptr;
        // Widths are restored only when the column count is unchanged; for example, 3 saved widths
        // and 3 columns. A different count leaves the new columns at their default widths.
        if (!m_model->columns().isEmpty() && m_widths.size() == m_model->columnCount()) {
            for (int c = 0; c < m_widths.size(); ++c)
                setColumnWidth(c, m_widths.at(c));
        }
        const db::Recordset *rs = m_model->dataControl() ? m_model->dataControl()->recordset() : nullptr;
        // A negative position from the recordset is clamped to row 0; for example, -1 becomes 0.
        const int row = rs ? std::max(0, rs->absolutePosition()) : 0;
        if (row < m_model->rowCount() && m_model->columnCount() > 0)
            setCurrentIndex(m_model->index(row, 0));
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataControl(db::DataControl *control)
{
    m_model->setDataControl(control);
}

void DataGrid::setColumns(const QList<RecordsetModel::Column> &columns)
{
    m_model->setColumns(columns);
}

void DataGrid::setRecordSelectors(bool on)
{
    verticalHeader()->setVisible(on);
}

bool DataGrid::recordSelectors() const
{
    // isHidden reports the setting itself, which stays true even while the whole grid is not
    // shown, unlike isVisible.
    return !verticalHeader()->isHidden();
}

void DataGrid::setHeadFont(const QFont &font)
{
    m_headFont = font;
    horizontalHeader()->setFont(font);
}

void DataGrid::fitRowHeight()
{
    // The row height is the font's line height plus 6 pixels, so a 16-pixel font gives 22-pixel
    // rows.
    const int height = fontMetrics().height() + 6;
    // The minimum is lowered when it is larger than the new height, so a smaller font is not held
    // at the old minimum.
    verticalHeader()->setMinimumSectionSize(std::min(verticalHeader()->minimumSectionSize(), height));
    verticalHeader()->setDefaultSectionSize(height);
}

void DataGrid::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The header is set back to the head font rather than following the grid's new font, and
        // the rows are refitted to the new font.
        horizontalHeader()->setFont(m_headFont);
        fitRowHeight();
    }
}

void DataGrid::commitEditor()
{
    // Only an editor that is open pushes its text into the model; otherwise there is nothing to
    // commit.
    if (m_editor && state() == QAbstractItemView::EditingState)
        commitData(m_editor);
}

bool DataGrid::trySubmitRow(QString *refusal)
{
    // Committed first, or text still in the open editor would be missing from the stored row.
    commitEditor();
    return m_model->submitRow(refusal);
}

bool DataGrid::submitRow()
{
    QString why;
    if (trySubmitRow(&why))
        return true;
    // The refusal reason goes to the user, and false tells the caller to stay on the row.
    msg::box(why, msg::Icon::Critical);
    return false;
}

void DataGrid::revertRow()
{
    // The editor is closed without committing, so its text is dropped before the model reverts the
    // row.
    if (m_editor && state() == QAbstractItemView::EditingState)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    m_model->revertRow();
}

bool DataGrid::canLeaveRow(int toRow)
{
    const QModelIndex current = currentIndex();
    // While a submit is under way, any nested move it causes passes without a second submit.
    // Staying in the same row, or having no current cell, needs no submit.
    if (m_leaving || !current.isValid() || current.row() == toRow)
        return true;
    // Restored to false on every return from this method.
    QScopedValueRollback<bool> leaving(m_leaving, true);
    return submitRow();
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The model learns of every current-cell change, but the control moves only when the row
    // changes.
    m_model->setCurrentRow(current.isValid() ? current.row() : -1);
    if (!current.isValid() || current.row() == previous.row())
        return;
    try {
        m_model->moveControl(current.row());
    } catch (const db::Error &e) {
        // A failed move is reported with its cause when there is one, otherwise with the error's
        // own description.
        msg::box(e.causeDescription().isEmpty() ? e.description() : e.causeDescription(), msg::Icon::Critical);
    }
}

void DataGrid::followControl(int row)
{
    const QModelIndex current = currentIndex();
    // Already on that row, so the column the user is in stays as it is.
    if (current.isValid() && current.row() == row)
        return;
    // On another row, the current column is kept, or column 0 is used when there is no current
    // cell.
    setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : 0));
}

void DataGrid::deleteSelectedRows()
{
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex &i : selected) {
        // The new row holds no stored record, so it is left out of the deletion.
        if (!m_model->isNewRow(i.row()))
            rows << i.row();
    }
    if (rows.isEmpty())
        return;
    const int first = *std::min_element(rows.cbegin(), rows.cend());
    const int column = std::max(0, currentIndex().column());
    if (m_editor && state() == QAbstractItemView::EditingState)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    QString why;
    const bool removed = m_model->removeRecords(rows, &why);
    clearSelection();
    // The target is the first deleted row, clamped to the last remaining record. For example,
    // deleting rows 3 and 4 of 5 records leaves 3 records, so the target is row 2. With no records
    // left, the target is the last row, and with no rows at all it is -1.
    int target = std::min(first, m_model->recordCount() - 1);
    if (target < 0)
        target = m_model->rowCount() - 1;
    if (target >= 0) {
        setCurrentIndex(m_model->index(target, column));
        // The control stood on a deleted record; put it where the grid stands.
        try {
            m_model->moveControl(target);
        } catch (const db::Error &) {
            // The control keeps the row it had: it held no edit, since its record is gone.
        }
    }
    // The error is shown only after the grid has settled on a row.
    if (!removed)
        msg::box(why, msg::Icon::Critical);
}

void DataGrid::keyPressEvent(QKeyEvent *e)
{
    if (state() != QAbstractItemView::EditingState) {
        // Delete with no modifiers removes whole selected rows, and only when the model allows
        // deletion.
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && m_model->canDelete()
            && !selectionModel()->selectedRows().isEmpty()) {
            deleteSelectedRows();
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            // An open editor takes the first Escape; the next drops the row's typed values.
            revertRow();
            e->accept();
            return;
        }
    }
    // Asked before the view takes the focus from an open editor, so that a refused row
    // keeps its editor.
    const bool control = e->modifiers().testFlag(Qt::ControlModifier);
    // The target is found with the same moveCursor the view would use, so the move can be refused
    // before the view acts. Home and End without Ctrl stay in the row and are not asked about.
    int move = -1;
    switch (e->key()) {
    case Qt::Key_Up:
        move = MoveUp;
        break;
    case Qt::Key_Down:
        move = MoveDown;
        break;
    case Qt::Key_PageUp:
        move = MovePageUp;
        break;
    case Qt::Key_PageDown:
        move = MovePageDown;
        break;
    case Qt::Key_Home:
        move = control ? MoveHome : -1;
        break;
    case Qt::Key_End:
        move = control ? MoveEnd : -1;
        break;
    default:
        break;
    }
    if (move >= 0) {
        const QModelIndex to = moveCursor(CursorAction(move), e->modifiers());
        if (to.isValid() && !canLeaveRow(to.row())) {
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mousePressEvent(QMouseEvent *e)
{
    // A press on a cell in another row is asked about before the base view moves the current cell.
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid() && !canLeaveRow(at.row())) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent *>(e)->position().toPoint();
        int row = -1;
        // A row-header click targets the row under the pointer.
        if (watched == verticalHeader()->viewport())
            row = verticalHeader()->logicalIndexAt(pos);
        else if (watched == horizontalHeader()->viewport())
            row = verticalHeader()->logicalIndexAt(0); // a column is selected from the top row
        // Returning true swallows the press, so the header never selects anything for a refused
        // move.
        if (row >= 0 && !canLeaveRow(row))
            return true;
    }
    return QTableView::eventFilter(watched, e);
}

QWidget *DataGrid::fromSpec(const ControlSpec &spec, QWidget *parent)
{
    auto *grid = new DataGrid(parent);
    const QJsonObject &p = spec.props;
    // The defaults are: no adding, updating allowed, no deleting, and record selectors shown.
    grid->setAllowAddNew(p.value(u"allowAddNew"_s).toBool(false));
    grid->setAllowUpdate(p.value(u"allowUpdate"_s).toBool(true));
    grid->setAllowDelete(p.value(u"allowDelete"_s).toBool(false));
    grid->setRecordSelectors(p.value(u"recordSelectors"_s).toBool(true));
    if (p.value(u"headFont"_s).isObject())
        grid->setHeadFont(FormLoader::font(p.value(u"headFont"_s).toObject(), grid->headFont()));
    QList<RecordsetModel::Column> columns;
    const QJsonArray list = p.value(u"columns"_s).toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject c = v.toObject();
        columns.append({c.value(u"caption"_s).toString(), c.value(u"dataField"_s).toString()});
    }
    // An empty or missing column list leaves the model's own columns in place.
    if (!columns.isEmpty())
        grid->setColumns(columns);
    return grid;
}

void DataGrid::registerFormKind()
{
    // Registration happens only if no "grid" kind exists yet, so a kind registered earlier is
    // kept.
    if (!FormLoader::hasKind(u"grid"_s))
        FormLoader::registerKind(u"grid"_s, &DataGrid::fromSpec);
}
