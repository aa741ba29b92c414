#pragma once

#include "reportrows.h"

#include <QFont>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The song report's pages: one detail section per song (a double navy rule, the title,
// the region beside the credits line, a navy rule, the lyrics). Boxes that grow with
// their text push what lies below them down; a song is kept on one page when it fits, and
// lyrics longer than a page continue on the next at a line's end. Laid out in twips scaled
// by the device's resolution, inside the device's page layout (margins, paper, orientation).
class SongReport {
public:
    // Called often while pages are laid out or painted, with the row reached; false stops.
    using Tick = std::function<bool(size_t row)>;

    explicit SongReport(report::Rows rows);
    ~SongReport();
    SongReport(const SongReport &) = delete;
    SongReport &operator=(const SongReport &) = delete;

    size_t rowCount() const { return m_rows.size(); }

    // Paints every page on the device with a painter of its own; the number of pages.
    int render(QPagedPaintDevice *device) const;
    // Paints pages from..to (1-based; 0 for the first or the last) on a painter already begun
    // on the device, each after the first on a new page of the device. The number of pages
    // laid out, or -1 when tick stopped it.
    int render(QPainter &painter, QPagedPaintDevice *device, const Tick &tick = {}, int from = 0, int to = 0) const;

    // Lays the pages out on the device without painting them and keeps where each starts,
    // so that any page can then be painted alone; false when tick stopped it. The device
    // must live as long as pages are painted.
    bool paginate(QPagedPaintDevice *device, const Tick &tick = {});
    int pageCount() const { return int(m_pages.size()); }
    // Paints page i (0-based) of the last pagination on a painter in the device's pixels,
    // with its origin at the corner of the page's printable area.
    void paintPage(QPainter &painter, int i) const;

    static QFont titleFont();
    static QFont infoFont();
    static QFont lyricsFont();

    struct LaidOut;

private:
    struct Walk;
    int walk(Walk &w) const;
    std::shared_ptr<const LaidOut> laidOut(size_t row, const ReportRow &r, const Walk &w) const;

    // Where a page starts: the first row on it, and the page and place where that row began.
    struct PageStart {
        size_t row;
        int rowPage;
        double rowY;
    };

    report::Rows m_rows;
    QPagedPaintDevice *m_device = nullptr; // of the pagination
    std::vector<PageStart> m_pages;
    // Rows whose layout takes long, kept from the pagination for painting; and the row
    // painted last.
    mutable std::map<size_t, std::shared_ptr<const LaidOut>> m_kept;
    mutable std::pair<size_t, std::shared_ptr<const LaidOut>> m_last{size_t(-1), nullptr};
};
