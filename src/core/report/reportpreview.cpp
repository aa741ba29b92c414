/*
 * Shows a laid-out report as a scrollable, zoomable column of pages and prints it, keeping the
 * window answering during long steps. StepProgress is called often by a step on the window's
 * thread; it pumps events at most every 40 ms and, after half a second, opens a modal progress
 * window whose cancel or closing makes every later call answer false. PageView paints each page at
 * the device's resolution scaled by the zoom, keeping up to 24 page images and dropping them all
 * whenever the zoom changes. PreviewDialog ties a toolbar and a page spin box to the view, and
 * print renders the report through a StepProgress.
 */
#include "reportpreview.h"

#include "appwindows.h"
#include "loadedwindows.h"
#include "messagebox.h"
#include "songreport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// How long a step runs before its progress window shows; kPumpEveryMs is the least time between
// two pumps of events.
constexpr int kQuietMs = 500;
constexpr int kPumpEveryMs = 40;
constexpr int kGap = 12;        // screen pixels around and between pages
// Each page image goes into the cache at the default cost of 1, so this bounds the cache to 24
// images.
constexpr int kKeptImages = 24; // pages kept painted
constexpr double kMinZoom = 0.02, kMaxZoom = 2.0;

} // namespace

StepProgress::StepProgress(QWidget *parent, std::function<QString(size_t)> label)
    : m_parent(parent)
    , m_label(std::move(label))
{
    // m_started times the half second before the window; m_shown spaces the pumps, so most calls
    // return at once after only a clock read.
    m_started.start();
    m_shown.start();
}

StepProgress::~StepProgress()
{
    if (m_dialog) {
        loadedwindows::remove(m_dialog);
        delete m_dialog;
    }
}

bool StepProgress::operator()(size_t reached)
{
    // A stop is final: later calls answer false without pumping events.
    if (m_stopped)
        return false;
    if (m_shown.elapsed() < kPumpEveryMs)
        return true;
    m_shown.restart();
    // The window opens only once, on the first pump at or after the half second, and stays until
    // the destructor deletes it.
    if (!m_dialog && m_started.elapsed() >= kQuietMs) {
        auto *dialog = new QProgressDialog(m_parent);
        dialog->setWindowTitle(u"Rapor"_s);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setCancelButtonText(u"İptal"_s);
        // A range of 0 to 0 shows a busy bar, since no total is given here; no auto close or
        // reset, so only İptal or a close ends it.
        dialog->setRange(0, 0);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setLabelText(m_label(reached));
        // Closed by its İptal or any other way (the program quitting): the step stops.
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { m_stopped = true; });
        m_dialog = dialog;
        loadedwindows::add(dialog);
        dialog->show();
    }
    if (m_dialog) {
        m_dialog->setLabelText(m_label(reached));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // m_dialog is a QPointer, so a window deleted during processEvents reads as null; that, or
        // a hidden window, counts as a stop.
        if (!m_dialog || !m_dialog->isVisible())
            m_stopped = true;
    } else {
        // Before the window shows nothing may be pressed, but the clock goes on.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_stopped;
}

PageView::PageView(const SongReport &report, QPagedPaintDevice *device, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_report(report)
    , m_device(device)
    , m_images(kKeptImages)
{
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    // Grey behind the pages, so that their white shows where each page ends.
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

int PageView::pageCount() const
{
    return m_report.pageCount();
}

QSizeF PageView::pageSize() const
{
    // Example: a page 800 device pixels high at zoom 0.5 is 400 screen pixels; its stride is then
    // 412.
    return m_device->pageLayout().fullRectPixels(m_device->logicalDpiX()).size() * m_zoom;
}

double PageView::pageStride() const
{
    return pageSize().height() + kGap;
}

qint64 PageView::topOffset() const
{
    return qint64(verticalScrollBar()->value()) * m_unit;
}

int PageView::currentPage() const
{
    // The page under the point a third of the way down the view. Example: offset 1000 and a view
    // 600 high give 1200 / 412 = 2.9, so page 2.
    const auto page = int(double(topOffset() + viewport()->height() / 3) / pageStride());
    return std::clamp(page, 0, std::max(0, pageCount() - 1));
}

void PageView::showPage(int page)
{
    // With no pages, max(0, -1) keeps the range at page 0.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    // The scroll bar counts in units of m_unit pixels, so the page's offset is divided by it.
    verticalScrollBar()->setValue(int(std::llround(page * pageStride() / m_unit)));
    viewport()->update();
}

void PageView::setZoom(double zoom)
{
    // Read before the zoom changes, so that the view stays on the same page.
    const int page = currentPage();
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Kept images were painted at the old zoom.
    m_images.clear();
    updateScrollBars();
    showPage(page);
}

void PageView::fitWidth()
{
    m_fit = Fit::Width;
    applyFit();
}

void PageView::fitPage()
{
    m_fit = Fit::Page;
    applyFit();
}

void PageView::applyFit()
{
    const QSizeF full = m_device->pageLayout().fullRectPixels(m_device->logicalDpiX()).size();
    // Zoom at which the page fills the view less a gap on each side.
    const double w = (viewport()->width() - 2.0 * kGap) / full.width();
    const double h = (viewport()->height() - 2.0 * kGap) / full.height();
    double zoom = m_fit == Fit::Page ? std::min(w, h) : w;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The same zoom keeps the painted images; the scroll bars still follow the view's new size.
    if (zoom == m_zoom) {
        updateScrollBars();
        return;
    }
    const int page = currentPage();
    m_zoom = zoom;
    m_images.clear();
    updateScrollBars();
    showPage(page);
}

void PageView::updateScrollBars()
{
    const double total = kGap + pageCount() * pageStride();
    // Grows by one per 1e9 pixels so that the range fits an int: a column 2.5e9 pixels tall gives
    // unit 3 and a range near 0.83e9.
    m_unit = int(1 + total / 1e9);
    const int height = viewport()->height();
    verticalScrollBar()->setRange(0, int(std::max(0.0, (total - height) / m_unit)));
    verticalScrollBar()->setPageStep(std::max(1, height / m_unit));
    // The horizontal bar counts plain pixels: one page's width always fits.
    const int width = int(pageSize().width()) + 2 * kGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // While fitting, a resize refits; after setZoom, m_fit is None and the zoom stays.
    if (m_fit != Fit::None)
        applyFit();
    else
        updateScrollBars();
}

void PageView::scrollContentsBy(int, int)
{
    // The shifts are not used: paintEvent reads both scroll bars itself and repaints the whole
    // view.
    viewport()->update();
    const int page = currentPage();
    // m_lastPage starts at -1, so the first scroll always reports its page.
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

QImage PageView::pageImage(int page)
{
    if (const QImage *kept = m_images.object(page))
        return *kept;
    const QPageLayout layout = m_device->pageLayout();
    const int dpi = m_device->logicalDpiX();
    const QSizeF size = pageSize();
    // At least 1 by 1 pixel, so that a tiny zoom still gives a usable image.
    QImage image(QSize(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height())))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // At the printer's resolution, so that every font takes the sizes it takes on paper.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Scaling first means the margin offset translated next is scaled too, landing where the
        // zoomed page has its margin.
        p.scale(m_zoom, m_zoom);
        p.translate(layout.paintRectPixels(dpi).topLeft());
        m_report.paintPage(p, page);
    }
    // The cache owns the copy and may drop it later; the image returned stays valid either way.
    m_images.insert(page, new QImage(image));
    return image;
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QSizeF size = pageSize();
    const double stride = pageStride();
    const qint64 top = topOffset();
    const double left = std::max<double>(kGap, (viewport()->width() - size.width()) / 2.0)
                        - horizontalScrollBar()->value();
    // Starts at the first page reaching into the view and stops once a page's top lies below it,
    // so only pages in view are painted.
    for (auto page = int(std::max<qint64>(0, qint64((top - kGap) / stride))); page < pageCount(); ++page) {
        const double y = kGap + page * stride - double(top);
        if (y > viewport()->height())
            break;
        const QRectF rect(QPointF(left, y), size);
        p.fillRect(rect.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.drawImage(rect.topLeft(), pageImage(page));
        p.setPen(Qt::black);
        p.drawRect(rect);
    }
}

PreviewDialog::PreviewDialog(const SongReport &report, QPrinter *printer, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_printer(printer)
{
    setWindowTitle(u"Önizleme"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *bar = new QToolBar(this);
    m_view = new PageView(report, printer, this);
    m_view->setAccessibleName(u"Rapor sayfaları"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view);

    QStyle *st = style();
    // No stock icon says "print": the word does.
    QAction *printAction = bar->addAction(u"Yazdır..."_s, this, &PreviewDialog::printClicked);
    bar->addSeparator();
    QAction *first = bar->addAction(st->standardIcon(QStyle::SP_MediaSkipBackward), u"İlk sayfa"_s, this,
                                    [this] { m_view->showPage(0); });
    bar->addAction(st->standardIcon(QStyle::SP_MediaSeekBackward), u"Önceki sayfa"_s, this,
                   [this] { m_view->showPage(m_view->currentPage() - 1); });
    m_page = new QSpinBox(bar);
    // At least 1, so a report of no pages still has a valid spin box.
    m_page->setRange(1, std::max(1, pageCount()));
    m_page->setSuffix(u" / %1"_s.arg(pageCount()));
    // Typing changes the page only when the edit ends, not at each digit.
    m_page->setKeyboardTracking(false);
    m_page->setAccessibleName(u"Sayfa"_s);
    bar->addWidget(m_page);
    bar->addAction(st->standardIcon(QStyle::SP_MediaSeekForward), u"Sonraki sayfa"_s, this,
                   [this] { m_view->showPage(m_view->currentPage() + 1); });
    QAction *last = bar->addAction(st->standardIcon(QStyle::SP_MediaSkipForward), u"Son sayfa"_s, this,
                                   [this] { m_view->showPage(m_view->pageCount() - 1); });
    bar->addSeparator();
    bar->addAction(u"Genişliğe sığdır"_s, m_view, &PageView::fitWidth);
    bar->addAction(u"Sayfayı sığdır"_s, m_view, &PageView::fitPage);
    QAction *zoomIn = bar->addAction(u"Yakınlaştır"_s, this, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    QAction *zoomOut = bar->addAction(u"Uzaklaştır"_s, this, [this] { m_view->setZoom(m_view->zoom() / 1.25); });

    // Every button is reached by Tab, and the main ones by their usual keys too.
    const std::pair<QAction *, QKeySequence> keys[] = {
        {printAction, QKeySequence::Print},
        {first, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {last, QKeySequence(Qt::CTRL | Qt::Key_End)},
        {zoomIn, QKeySequence::ZoomIn},
        {zoomOut, QKeySequence::ZoomOut},
    };
    for (const auto &[action, key] : keys) {
        action->setShortcut(key);
        action->setToolTip(u"%1 (%2)"_s.arg(action->text(), key.toString(QKeySequence::NativeText)));
    }
    for (QAction *a : bar->actions()) {
        if (QWidget *button = bar->widgetForAction(a); button && !a->isSeparator() && button != m_page)
            button->setFocusPolicy(Qt::TabFocus);
    }

    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        // The spin box counts from 1; a page already current is not shown again, which would snap
        // the view to its top.
        if (m_view->currentPage() != page - 1)
            m_view->showPage(page - 1);
    });
    connect(m_view, &PageView::currentPageChanged, this, [this](int page) {
        // Blocked so that setting the number does not call showPage back and jump within the page
        // being read.
        const QSignalBlocker quiet(m_page);
        m_page->setValue(page + 1);
    });

    // The design window's share of the screen, roughly a page wide.
    resize(760, 900);
}

int PreviewDialog::pageCount() const
{
    return m_report.pageCount();
}

void PreviewDialog::printClicked()
{
    QPrintDialog dialog(m_printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Pages the dialog offers, counted from 1 like the spin box.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString why;
    // An empty reason means the user stopped the print, which needs no message.
    if (!print(this, m_report, m_printer, &why) && !why.isEmpty())
        msg::box(why);
}

bool PreviewDialog::print(QWidget *parent, const SongReport &report, QPrinter *printer, QString *why)
{
    const size_t rows = report.rowCount();
    // Numbers grouped the Turkish way for the label.
    StepProgress progress(parent, [rows](size_t reached) {
        return u"Rapor yazdırılıyor...\nTürkü: %1 / %2"_s.arg(QLocale(QLocale::Turkish).toString(qulonglong(reached)),
                                                              QLocale(QLocale::Turkish).toString(qulonglong(rows)));
    });
    QPainter painter;
    if (!painter.begin(printer)) {
        if (why)
            *why = u"Yazıcı açılamadı; yazıcının ayarlarını denetleyip yeniden deneyin."_s;
        return false;
    }
    // Both stay 0 unless the user chose a page range in the print dialog.
    int from = 0, to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    const int pages = report.render(
        painter, printer, [&progress](size_t row) { return progress(row); }, from, to);
    // A negative count is taken as the step being stopped.
    if (pages < 0) {
        // A print stopped leaves no part of the report in the file it went to.
        const QString file = printer->outputFileName();
        printer->abort();
        painter.end();
        if (!file.isEmpty())
            QFile::remove(file);
        if (why)
            why->clear();
        return false;
    }
    // A painter that cannot end or a printer in its error state both mean the output is
    // incomplete.
    if (!painter.end() || printer->printerState() == QPrinter::Error) {
        if (why)
            *why = u"Rapor yazdırılamadı; yazıcıyı ya da dosyanın klasörünü denetleyip yeniden deneyin."_s;
        return false;
    }
    return true;
}

} // namespace report
