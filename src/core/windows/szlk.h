#pragma once

#include "appwindows.h"

#include <QString>
#include <QVariantMap>

class DataGrid;
namespace db {
class DataControl;
}

// The dictionary window: the table sozluk in one grid, read, added to, changed and
// deleted in place. An entry without an idiom is refused, since an empty idiom would be
// found in every song's lyrics.
namespace szlk {

// The window's controls, found once in the loaded layout.
struct Controls {
    db::DataControl *Data1;
    DataGrid *DBGrid1;
};

class Window : public appwindows::Window {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    db::DataControl *data1() const { return m_ui.Data1; }
    DataGrid *dbGrid1() const { return m_ui.DBGrid1; }

    // Stores the grid's pending row; a refusal asks whether to drop it. False: stay open.
    bool savePending();

    // Refuses an entry whose idiom is empty or Null.
    static QString checkEntry(const QVariantMap &values, bool isNew);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void done(int result) override;

private:
    void Form_Resize();

    Controls m_ui{};
};

// Loads the window anew on this database and record source, refreshes its data control
// and shows it modally. A layout that cannot make the window or a record source that does
// not open is reported and nothing shows.
void show(QWidget *parent, const QString &databasePath, const QString &recordSource);

} // namespace szlk
