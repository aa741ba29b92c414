#include "songreport.h"

#include "appfonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Detail section, in twips from its top left corner.
constexpr double kWidth = 4819;
constexpr double kLine1 = 113, kLine3 = 170, kLine2 = 680;
constexpr double kTitleTop = 227, kTitleHeight = 227;
constexpr double kRowTop = 454, kRegionWidth = 1304, kRegionHeight = 170, kInfoHeight = 180;
constexpr double kLyricsTop = 737, kLyricsHeight = 340;
constexpr double kSectionHeight = 1155;

const QColor kNavy(0x00, 0x00, 0x80);

QFont reportFont(const QString &family, double points, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setItalic(italic);
    return appfonts::unjoined(f);
}

// Characters laid out at once: some kLinesAtOnce lines of the box's width, at most kWindow.
// A paragraph is laid out window by window, each window starting at the first line the
// previous one left unfinished, so that the lines come out as from one layout while a huge
// paragraph costs time in proportion to its length. Breaking a run without spaces costs
// time in proportion to the window for each line, hence a window of few lines.
constexpr qsizetype kWindow = 4096;
constexpr double kLinesAtOnce = 24;
constexpr qsizetype kKeptChars = 1 << 20;

qsizetype windowFor(const QFont &font, double width, QPaintDevice *device)
{
    const double perLine = width / std::max(1.0, QFontMetricsF(font, device).averageCharWidth());
    return std::clamp<qsizetype>(qsizetype(perLine * kLinesAtOnce), 256, kWindow);
}

// The grapheme boundary at or before `at`, looked for among the few characters before it
// (a longer run of marks is cut), and not before `floor`.
qsizetype graphemeStart(const QString &text, qsizetype at, qsizetype floor)
{
    constexpr qsizetype kNear = 32;
    const qsizetype from = std::max<qsizetype>(0, at - kNear);
    const qsizetype to = std::min(text.size(), at + kNear);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
    graphemes.setPosition(at - from);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return std::max(floor, from + std::max<qsizetype>(graphemes.position(), 0));
}

// The end of a window starting at `from`: a grapheme boundary, so that no letter loses its
// marks or a surrogate its pair where a window ends inside one line.
qsizetype windowEnd(const QString &text, qsizetype from, qsizetype window)
{
    if (text.size() - from <= window)
        return text.size();
    return graphemeStart(text, from + window, from + 1);
}

// The start of a title that holds more than fits on its one line.
QString titleShown(const QString &text)
{
    constexpr qsizetype kMost = 2000; // far more than the box's width holds
    if (text.size() <= kMost)
        return text;
    return text.left(graphemeStart(text, kMost, 1));
}

// Thrown through a walk that is to end: asked to stop, or past the last page wanted.
struct Stopped {};

// A text wrapped to a width: its lines, paragraph by paragraph. The laid-out windows of a
// text up to kKeptChars long are kept for drawing; a longer one keeps only its lines' places
// and lays each window out again, the same way, when its lines are drawn, so that a huge
// value never holds the shaped glyphs of all its pages at once.
class Wrapped {
public:
    // keep: the windows' layouts are kept for drawing when the text is not too long for it.
    // tick is called after each window and stops the layout (Stopped) when it says so.
    Wrapped(const QString &text, const QFont &font, double width, QPaintDevice *device, bool keep,
            const std::function<bool()> &tick)
        : m_font(font)
        , m_width(width)
        , m_device(device)
    {
        m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_text = text;
        if (m_text.contains(u'\r'))
            m_text.remove(u'\r');
        const bool kept = keep && m_text.size() <= kKeptChars;
        const qsizetype window = windowFor(font, width, device);
        double y = 0;
        for (qsizetype start = 0; start <= m_text.size();) {
            qsizetype end = m_text.indexOf(u'\n', start);
            if (end < 0)
                end = m_text.size();
            for (qsizetype from = start; from < end || from == start;) {
                const qsizetype to = std::min(end, windowEnd(m_text, from, window));
                auto layout = layOut(from, to);
                // The window's last line may go on past its end: the next window starts there,
                // unless it is the window's only line (no break in a whole window).
                int keep = layout->lineCount();
                if (to < end && keep > 1)
                    --keep;
                // The places are kept here: a line's own position is fixed-point and wraps
                // beyond some 33 million device pixels (a few thousand pages).
                for (int i = 0; i < keep; ++i) {
                    const double h = layout->lineAt(i).height();
                    m_lines.push_back({m_windows.size(), i, y, h});
                    y += h;
                }
                const qsizetype next = keep < layout->lineCount() ? from + layout->lineAt(keep).textStart() : to;
                m_windows.push_back({from, to, kept ? std::move(layout) : nullptr});
                if (tick && m_text.size() > window && !tick())
                    throw Stopped{};
                if (next == start && end == start)
                    break;
                from = next;
            }
            start = end + 1;
        }
        m_height = y;
    }

    double height() const { return m_height; }
    size_t lineCount() const { return m_lines.size(); }
    double lineHeight(size_t i) const { return m_lines[i].height; }
    double lineY(size_t i) const { return m_lines[i].y; }

    // Line i with its top left corner at `at`.
    void drawLine(QPainter &p, size_t i, QPointF at) const
    {
        const Line &l = m_lines[i];
        if (const QTextLayout *kept = m_windows[l.window].kept.get())
            return kept->lineAt(l.inWindow).draw(&p, at);
        if (!m_shown || m_shownWindow != l.window) {
            m_shown = layOut(m_windows[l.window].from, m_windows[l.window].to);
            m_shownWindow = l.window;
        }
        m_shown->lineAt(l.inWindow).draw(&p, at);
    }

    void draw(QPainter &p, QPointF at) const
    {
        for (size_t i = 0; i < m_lines.size(); ++i)
            drawLine(p, i, at + QPointF(0, m_lines[i].y));
    }

private:
    std::unique_ptr<QTextLayout> layOut(qsizetype from, qsizetype to) const
    {
        auto layout = std::make_unique<QTextLayout>(m_text.mid(from, to - from), m_font, m_device);
        layout->setTextOption(m_option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(m_width);
            line.setPosition(QPointF(0, 0));
        }
        layout->endLayout();
        return layout;
    }

    struct Window {
        qsizetype from, to;
        std::unique_ptr<QTextLayout> kept;
    };
    struct Line {
        size_t window;
        int inWindow;
        double y, height;
    };
    QString m_text;
    QFont m_font;
    double m_width;
    QPaintDevice *m_device;
    QTextOption m_option;
    std::vector<Window> m_windows;
    std::vector<Line> m_lines;
    double m_height = 0;
    mutable std::unique_ptr<QTextLayout> m_shown; // the window last drawn from
    mutable size_t m_shownWindow = 0;
};

// Thrown through a walk past the last page it paints.
struct PastLastPage {};

// Columns side by side that go on past the foot of the page, from `top` down: each column's
// lines go onto the following pages as the lyrics' do, page by page for all columns at once.
// Gives the foot of the lowest column on the last page. out() is the painter of the page
// reached, or null when that page is not painted.
double flowColumns(const std::function<QPainter *()> &out,
                   std::initializer_list<std::pair<const Wrapped *, double>> columns, double top, double pageHeight,
                   const std::function<void()> &newPage)
{
    struct Placed {
        const Wrapped *column;
        size_t line;
        QPointF at;
        int page;
    };
    std::vector<Placed> placed;
    for (const auto &[column, x] : columns) {
        int page = 0;
        double offset = -top; // layout position minus place on the page
        for (size_t i = 0; i < column->lineCount(); ++i) {
            const double lineY = column->lineY(i);
            if (lineY - offset + column->lineHeight(i) > pageHeight && lineY - offset > 0) {
                ++page;
                offset = lineY;
            }
            placed.push_back({column, i, QPointF(x, lineY - offset), page});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.page < b.page; });
    int page = 0;
    double bottom = top;
    for (const Placed &l : placed) {
        if (l.page > page) {
            newPage();
            page = l.page;
            bottom = 0;
        }
        if (QPainter *p = out())
            l.column->drawLine(*p, l.line, l.at);
        bottom = std::max(bottom, l.at.y() + l.column->lineHeight(l.line));
    }
    return bottom;
}

// Rows whose texts together are this long are kept laid out from the pagination, up to
// kKeptLaidOut characters in all: laying them out again for each of their pages would be slow.
constexpr qsizetype kKeepFrom = 64 * 1024;
constexpr qsizetype kKeptLaidOut = 32 * 1024 * 1024;

qsizetype charsOf(const ReportRow &r)
{
    return r.yoresi.size() + r.info.size() + r.sozler.size();
}

} // namespace

struct SongReport::LaidOut {
    Wrapped region, credits, words;
    qsizetype chars;
};

// One pass over the rows from a start, painting the pages from..to on painter when there is
// one, and noting where each page starts in starts when asked.
struct SongReport::Walk {
    QPagedPaintDevice *device = nullptr; // whose pages and metrics
    QPainter *painter = nullptr;
    int from = 0, to = std::numeric_limits<int>::max();
    bool newPages = false; // the device's newPage() before each painted page after the first
    std::vector<PageStart> *starts = nullptr;
    const Tick *tick = nullptr;
    size_t row = 0;
    int page = 0;
    double y = 0;

    QPainter *out() const { return painter && page >= from && page <= to ? painter : nullptr; }
    bool goOn(size_t at) const { return !tick || !*tick || (*tick)(at); }
};

SongReport::SongReport(report::Rows rows)
    : m_rows(std::move(rows))
{
}

SongReport::~SongReport() = default;

QFont SongReport::titleFont()
{
    return reportFont(u"Arial"_s, 9.18);
}

QFont SongReport::infoFont()
{
    return reportFont(u"Times New Roman"_s, 8.47, true);
}

QFont SongReport::lyricsFont()
{
    return reportFont(u"Verdana"_s, 8.47);
}

std::shared_ptr<const SongReport::LaidOut> SongReport::laidOut(size_t row, const ReportRow &r, const Walk &w) const
{
    if (const auto it = m_kept.find(row); it != m_kept.end())
        return it->second;
    if (m_last.first == row && m_last.second)
        return m_last.second;
    const double s = w.device->logicalDpiY() / 1440.0;
    const std::function<bool()> tick = [&w, row] { return w.goOn(row); };
    // Painting keeps the windows' layouts to draw from; the pagination keeps only lines.
    const bool keep = !w.starts;
    std::shared_ptr<const LaidOut> out(
        new LaidOut{Wrapped(r.yoresi, infoFont(), kRegionWidth * s, w.device, keep, tick),
                    Wrapped(r.info, infoFont(), (kWidth - kRegionWidth) * s, w.device, keep, tick),
                    Wrapped(r.sozler, lyricsFont(), kWidth * s, w.device, keep, tick), charsOf(r)});
    if (out->chars >= kKeepFrom) {
        qsizetype kept = 0;
        for (const auto &[at, l] : m_kept)
            kept += l->chars;
        if (w.starts && kept + out->chars <= kKeptLaidOut)
            m_kept.emplace(row, out);
        else
            m_last = {row, out};
    }
    return out;
}

int SongReport::walk(Walk &w) const
{
    QPagedPaintDevice *device = w.device;
    const double dpi = device->logicalDpiY();
    const double s = dpi / 1440.0; // device pixels per twip
    const QRectF pageRect = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const double pageHeight = pageRect.height();
    const double width = kWidth * s;
    const QFont title = titleFont();
    QPen navy(kNavy);
    navy.setWidthF(std::max(1.0, 15 * s)); // one screen pixel

    size_t current = w.row;
    int rowPage = w.page;
    double rowY = w.y;
    bool inRow = false;
    const auto newPage = [&] {
        ++w.page;
        w.y = 0;
        if (w.page > w.to)
            throw PastLastPage{};
        if (w.newPages && w.painter && w.page > w.from)
            device->newPage();
        if (w.starts && inRow)
            w.starts->push_back({current, rowPage, rowY});
    };
    const auto out = [&w] { return w.out(); };

    try {
        for (; current < m_rows.size(); ++current) {
            if (!w.goOn(current))
                throw Stopped{};
            inRow = false;
            const ReportRow row = m_rows.at(current);
            const std::shared_ptr<const LaidOut> laid = laidOut(current, row, w);
            const Wrapped &region = laid->region;
            const Wrapped &credits = laid->credits;
            const Wrapped &words = laid->words;

            const double regionBottom = kRowTop * s + std::max(kRegionHeight * s, region.height());
            const double infoBottom = kRowTop * s + std::max(kInfoHeight * s, credits.height());
            double grow = std::max(
                {0.0, regionBottom - (kRowTop + kRegionHeight) * s, infoBottom - (kRowTop + kInfoHeight) * s});
            double lyricsTop = kLyricsTop * s + grow;
            const double lyricsBox = std::max(kLyricsHeight * s, words.height());
            const double tail = (kSectionHeight - kLyricsTop - kLyricsHeight) * s;
            double total = lyricsTop + lyricsBox + tail;
            const double firstLine = words.lineCount() ? words.lineHeight(0) : 0;

            if (w.y > 0 && w.y + total > pageHeight) {
                // A song that fits on a page starts on a new one; a longer one starts here when
                // its head and a first line of its lyrics fit.
                if (total <= pageHeight || w.y + lyricsTop + firstLine > pageHeight)
                    newPage();
            }
            inRow = true;
            rowPage = w.page;
            rowY = w.y;
            if (w.starts && w.page == int(w.starts->size()))
                w.starts->push_back({current, rowPage, rowY});

            double &y = w.y;
            if (QPainter *p = out()) {
                p->setPen(navy);
                p->drawLine(QPointF(0, y + kLine1 * s), QPointF(width, y + kLine1 * s));
                p->drawLine(QPointF(0, y + kLine3 * s), QPointF(width, y + kLine3 * s));
                p->setFont(title);
                p->drawText(QRectF(0, y + kTitleTop * s, width, kTitleHeight * s),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, titleShown(row.baslik));
                p->setPen(Qt::black);
            }
            if (y + std::max(regionBottom, infoBottom) <= pageHeight) {
                if (QPainter *p = out()) {
                    region.draw(*p, QPointF(0, y + kRowTop * s));
                    credits.draw(*p, QPointF(kRegionWidth * s, y + kRowTop * s));
                }
            } else {
                // A region or credits taller than the rest of the page goes on over the next pages;
                // the section carries on below the lower of the two.
                if (QPainter *p = out())
                    p->setPen(Qt::black);
                const double foot = flowColumns(out, {{&region, 0.0}, {&credits, kRegionWidth * s}}, y + kRowTop * s,
                                                pageHeight, [&] {
                                                    newPage();
                                                    if (QPainter *p = out())
                                                        p->setPen(Qt::black);
                                                });
                y = foot - (kRowTop + kRegionHeight) * s;
                grow = 0;
                lyricsTop = kLyricsTop * s;
                total = lyricsTop + lyricsBox + tail;
            }
            if (QPainter *p = out()) {
                p->setPen(navy);
                p->drawLine(QPointF(0, y + kLine2 * s + grow), QPointF(width, y + kLine2 * s + grow));
                p->setPen(Qt::black);
            }

            if (y + total <= pageHeight) {
                if (QPainter *p = out())
                    words.draw(*p, QPointF(0, y + lyricsTop));
                y += total;
                continue;
            }
            // Lyrics longer than the page: line by line, a new page where the next line does not fit.
            double offset = -(y + lyricsTop); // layout position minus place on the page
            double bottom = y + lyricsTop;
            for (size_t i = 0; i < words.lineCount(); ++i) {
                const double lineY = words.lineY(i);
                if (lineY - offset + words.lineHeight(i) > pageHeight) {
                    newPage();
                    offset = lineY;
                    if (QPainter *p = out())
                        p->setPen(Qt::black);
                }
                if (QPainter *p = out())
                    words.drawLine(*p, i, QPointF(0, lineY - offset));
                bottom = lineY - offset + words.lineHeight(i);
            }
            y = bottom + tail;
        }
    } catch (const PastLastPage &) {
        return w.to + 1;
    } catch (const Stopped &) {
        return -1;
    }
    return w.page + 1;
}

int SongReport::render(QPagedPaintDevice *device) const
{
    QPainter painter(device);
    return render(painter, device);
}

int SongReport::render(QPainter &painter, QPagedPaintDevice *device, const Tick &tick, int from, int to) const
{
    Walk w;
    w.device = device;
    w.painter = &painter;
    w.from = from > 0 ? from - 1 : 0;
    w.to = to > 0 ? to - 1 : std::numeric_limits<int>::max();
    w.newPages = true;
    w.tick = &tick;
    return walk(w);
}

bool SongReport::paginate(QPagedPaintDevice *device, const Tick &tick)
{
    m_pages.clear();
    m_kept.clear();
    m_last = {size_t(-1), nullptr};
    m_device = device;
    Walk w;
    w.device = device;
    w.starts = &m_pages;
    w.tick = &tick;
    if (walk(w) < 0) {
        m_pages.clear();
        m_kept.clear();
        return false;
    }
    // An empty report has one empty page.
    if (m_pages.empty())
        m_pages.push_back({0, 0, 0});
    return true;
}

void SongReport::paintPage(QPainter &painter, int i) const
{
    if (!m_device || i < 0 || i >= pageCount())
        return;
    const PageStart &start = m_pages[size_t(i)];
    Walk w;
    w.device = m_device;
    w.painter = &painter;
    w.from = w.to = i;
    w.row = start.row;
    w.page = start.rowPage;
    w.y = start.rowY;
    walk(w);
}
