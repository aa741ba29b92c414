#pragma once

#include "reportquery.h"
#include "reportrows.h"
#include "songreport.h"

#include <QPageLayout>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;
namespace db {
class Database;
class Error;
} // namespace db

// The report road after the query window: its rows, read through a connection of its
// own in the provider's dialect (% and _ in Like), and its pages on a printer.
namespace report {

// What a report may take. Its rows wait in a file, so that memory bounds only what one
// row may hold; the file's size bounds the report.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
constexpr qint64 kRowOverhead = 512; // what a row costs at least, for its place and its page
// A statement on the report's connection: its longest value or row, its longest Like or
// GLOB pattern (in UTF-8 bytes), what the engine may hold for it in memory, and in its
// temporary files on disk (sorts, temporary tables).
constexpr int kMaxValueBytes = 4 * 1024 * 1024;
constexpr int kMaxPatternBytes = 1000;
constexpr qint64 kEngineMemory = 128 * 1024 * 1024;
constexpr qint64 kEngineTempBytes = kMaxFileBytes;

// Shared with a reading under way, from another thread: stop asks it to end soon, rows
// counts the rows read so far.
struct Progress {
    std::atomic_bool stop{false};
    std::atomic<qint64> rows{0};
};

// What a reading came to: the rows, or why there are none.
struct Loaded {
    Rows rows;
    std::optional<QString> failure; // a refusal or a failure, said in Turkish
    bool cancelled = false;         // stopped through Progress::stop: nothing to say
};

// The rows of the statement, in its order, from the song database at this path. A statement
// that writes, one without the report's fields, an engine failure and a report past the
// limits above come back as a failure; nothing is thrown.
Loaded loadRows(const QString &databasePath, const QString &sql, Progress *progress = nullptr);

// The same in a thread of its own: the caller waits half a second at most, then a modal
// progress window over parent shows the rows read so far. "İptal", or the window closed
// any way, comes back at once as cancelled: a reading still inside one long step of the
// engine is left to end by itself on its own connection, which only reads.
Loaded loadRowsShowingProgress(QWidget *parent, const QString &databasePath, const QString &sql);

// Readings left to end by themselves that have not ended yet.
int readersBusy();

// Applies the bounds of a typed statement to a connection (also the query window's preview).
void limitTypedStatements(db::Database &db);

// What the query window says of a statement the engine refused.
QString failureText(const db::Error &e);

// A4 with these margins and this orientation; false with the reason when the printer keeps
// other margins than the ones asked for.
bool setUpPrinter(QPrinter &printer, const reportquery::Margins &margins, QPageLayout::Orientation orientation,
                  QString *why);

// Page size in twips of the report's paper (A4) in this orientation.
QSizeF pageTwips(QPageLayout::Orientation orientation);

// The report laid out on A4 with these margins and this orientation, then shown in a modal
// preview captioned "Önizleme", from which the user prints. A layout that takes long shows
// its progress and may be stopped. Returns when the preview closes, or at once when the
// layout was stopped; false with the reason when the printer refused the margins.
bool preview(QWidget *parent, const Rows &rows, const reportquery::Margins &margins,
             QPageLayout::Orientation orientation, QString *why);

} // namespace report
