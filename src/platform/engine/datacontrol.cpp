/*
 * Ties one recordset to a set of bound boxes. refresh opens the database and the record source,
 * then registers the control as the recordset's move listener. Before each move, beforeMove writes
 * the changed boxes back through saveRecord; after it, afterMove refills the boxes and emits
 * reposition. The listener is cleared before the recordset is replaced or dropped and when the
 * control is destroyed.
 */
#include "datacontrol.h"
#include "database.h"

#include <algorithm>

namespace db {

DataControl::DataControl(QObject *parent)
    : QObject(parent)
{
}

DataControl::~DataControl()
{
    if (m_recordset)
        m_recordset->setMoveListener(nullptr);
}

void DataControl::setDatabaseName(const QString &path)
{
    m_databaseName = path;
}

void DataControl::setRecordSource(const QString &source)
{
    m_recordSource = source;
}

void DataControl::refresh()
{
    // Pending edits go to the old record first; a refusal throws here and leaves the control
    // unchanged.
    saveRecord();

    std::shared_ptr<Database> database = m_database;
    // The connection is reused while the name matches the one last opened. If open or
    // openRecordset throws, the old database and recordset stay, because the members are replaced
    // only after both succeed.
    if (!database || m_openedName != m_databaseName)
        database = Database::open(m_databaseName);
    std::unique_ptr<Recordset> recordset;
    if (!m_recordSource.trimmed().isEmpty())
        recordset = database->openRecordset(m_recordSource);

    if (m_recordset)
        m_recordset->setMoveListener(nullptr);
    m_database = std::move(database);
    m_openedName = m_databaseName;
    m_recordset = std::move(recordset);
    // With an empty record source, the boxes are emptied and no listener is set.
    if (!m_recordset) {
        showRecord();
        return;
    }
    m_recordset->setMoveListener(this);
    afterMove();
}

void DataControl::close()
{
    if (m_recordset)
        m_recordset->setMoveListener(nullptr);
    m_recordset.reset();
    m_database.reset();
    m_openedName.clear();
    showRecord();
}

void DataControl::addBinding(FieldBinding *b)
{
    // Duplicates are ignored, so each box is filled and saved once per move.
    if (std::find(m_bindings.begin(), m_bindings.end(), b) != m_bindings.end())
        return;
    m_bindings.push_back(b);
}

void DataControl::removeBinding(FieldBinding *b)
{
    m_bindings.erase(std::remove(m_bindings.begin(), m_bindings.end(), b), m_bindings.end());
}

bool DataControl::hasPendingEdit() const
{
    // With no current record (a negative absolute position), there is nothing to write.
    if (m_readOnly || !m_recordset || m_recordset->absolutePosition() < 0)
        return false;
    return std::any_of(m_bindings.begin(), m_bindings.end(),
                       [this](FieldBinding *b) { return b->isChanged() && m_recordset->hasField(b->dataField()); });
}

void DataControl::saveRecord()
{
    if (!hasPendingEdit())
        return;
    Recordset &rs = *m_recordset;
    // All changed fields are checked before anything is written, so one refusal leaves the record
    // untouched.
    if (m_saveCheck) {
        for (FieldBinding *b : m_bindings) {
            if (!b->isChanged() || !rs.hasField(b->dataField()))
                continue;
            const QString refusal = m_saveCheck(b->dataField(), b->editedValue());
            if (!refusal.isEmpty())
                throw Error(MoveCancelled, Error::describe(MoveCancelled), ValidationRule, refusal);
        }
    }
    try {
        rs.edit();
        for (FieldBinding *b : m_bindings) {
            if (b->isChanged() && rs.hasField(b->dataField()))
                rs.setField(b->dataField(), b->editedValue());
        }
        rs.update();
    } catch (const Error &e) {
        // Any engine error drops the half-made edit and comes back as MoveCancelled with the
        // original number and text. The changed flags stay set, so the typed values survive.
        rs.cancelUpdate();
        throw Error(MoveCancelled, Error::describe(MoveCancelled), e.number(), e.description());
    }
    // Flags are cleared only once update has succeeded.
    for (FieldBinding *b : m_bindings)
        b->clearChanged();
}

void DataControl::showRecord()
{
    showField({});
}

void DataControl::cancelEdit()
{
    if (m_recordset && m_recordset->absolutePosition() >= 0) {
        try {
            m_recordset->readAgain();
        } catch (const Error &) {
            // Gone or unreadable: the boxes show it empty, and nothing is pending.
        }
    }
    showRecord();
}

void DataControl::showField(const QString &field)
{
    const bool current = m_recordset && m_recordset->absolutePosition() >= 0;
    for (FieldBinding *b : m_bindings) {
        // An empty field name selects every box; otherwise names match without regard to case.
        if (!field.isEmpty() && b->dataField().compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // This stays null, showing an empty box, when there is no current record or the field is
        // absent.
        QVariant value;
        if (current && m_recordset->hasField(b->dataField())) {
            try {
                // One box put back shows the record as read, as the other boxes do, even
                // where the file's row has changed since.
                value = !field.isEmpty() && m_recordset->updatable() ? m_recordset->fieldAsRead(b->dataField())
                                                                     : m_recordset->field(b->dataField());
            } catch (const Error &) {
                // A row deleted elsewhere shows as empty.
            }
        }
        b->showValue(value);
    }
}

void DataControl::beforeMove()
{
    saveRecord();
}

void DataControl::afterMove()
{
    showRecord();
    emit reposition();
}

} // namespace db
