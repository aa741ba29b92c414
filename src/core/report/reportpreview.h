#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QProgressDialog;
class QSpinBox;
class SongReport;

namespace report {

// A long step on the window's thread, such as laying out or printing a report. It calls
// this often; after half a second a modal progress window over parent shows what the step
// reached, and the window keeps answering. Its "İptal", or the window closed any way,
// stops the step: the call then answers false.
class StepProgress {
public:
    StepProgress(QWidget *parent, std::function<QString(size_t)> label);
    ~StepProgress();
    StepProgress(const StepProgress &) = delete;
    StepProgress &operator=(const StepProgress &) = delete;

    bool operator()(size_t reached);
    bool stopped() const { return m_stopped; }

private:
    QPointer<QWidget> m_parent;
    std::function<QString(size_t)> m_label;
    QElapsedTimer m_started, m_shown;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopped = false;
};

// The report's pages one below the other; each page is painted when it comes into view.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PageView(const SongReport &report, QPagedPaintDevice *device, QWidget *parent = nullptr);

    int pageCount() const;
    int currentPage() const; // 0-based: the page at the top of the view
    void showPage(int page);
    // Screen pixels per device pixel; fitting follows the view's size until a zoom is set.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Fit { Width, Page, None };
    void applyFit();
    void updateScrollBars();
    double pageStride() const; // a page and the gap below it, in screen pixels
    QSizeF pageSize() const;   // in screen pixels
    QImage pageImage(int page);
    qint64 topOffset() const; // of the view in the column of pages, in screen pixels

    const SongReport &m_report;
    QPagedPaintDevice *m_device;
    double m_zoom = 0.1;
    Fit m_fit = Fit::Width;
    int m_unit = 1; // screen pixels per step of the vertical scroll bar
    QCache<int, QImage> m_images;
    int m_lastPage = -1;
};

// The modal preview captioned "Önizleme": the pages, their count, going to a page, the
// zoom, and printing with the printer's own dialog.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(const SongReport &report, QPrinter *printer, QWidget *parent = nullptr);

    QPrinter *printer() const { return m_printer; }
    PageView *view() const { return m_view; }
    int pageCount() const;

    // Prints every page, or the range chosen, on the printer with a progress window; false
    // when stopped or refused (*why then tells why, empty when the user stopped it). A print
    // into a file that is stopped removes the file.
    static bool print(QWidget *parent, const SongReport &report, QPrinter *printer, QString *why);

private:
    void printClicked();

    const SongReport &m_report;
    QPrinter *m_printer;
    PageView *m_view = nullptr;
    QSpinBox *m_page = nullptr;
};

} // namespace report
