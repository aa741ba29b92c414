#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace db {
class DataControl;
}

// Escape puts back stored values, as in bound forms. In a box bound to the data control
// whose text was changed, it runs putBack with the box's field: that box alone shows its
// stored value. In a box with nothing left to put back, while the record has a pending
// edit, it runs putBack with an empty field: the whole record. An Escape with nothing
// pending goes on to the box.
namespace pendingedit {

void escapePutsBack(QWidget *form, db::DataControl *data, std::function<void(const QString &field)> putBack);

// The sentence a refused save's message ends with.
QString escapeHint();

} // namespace pendingedit
