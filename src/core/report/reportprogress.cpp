#include "report.h"

#include "appwindows.h"

#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// A reading that ends within this is waited for without a window.
constexpr std::chrono::milliseconds kQuiet(500);
constexpr int kLookEveryMs = 20;
constexpr int kCountEveryMs = 100;

std::atomic_int g_busy{0};

QString readSoFar(qint64 rows)
{
    return u"Rapor hazırlanıyor...\nOkunan kayıt: %1"_s.arg(QLocale(QLocale::Turkish).toString(rows));
}

// What the reading thread and the window share; it lives as long as either holds it.
struct Reading {
    Progress progress;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    Loaded result;
};

} // namespace

int readersBusy()
{
    return g_busy.load();
}

Loaded loadRowsShowingProgress(QWidget *parent, const QString &databasePath, const QString &sql)
{
    // The thread opens a connection of its own and is the only one to use it. It is never
    // waited for without bound: the window may leave it to end by itself.
    auto reading = std::make_shared<Reading>();
    ++g_busy;
    std::thread([reading, databasePath, sql]() mutable {
        Loaded loaded = loadRows(databasePath, sql, &reading->progress);
        {
            const std::lock_guard hold(reading->lock);
            reading->result = std::move(loaded);
            reading->done = true;
        }
        reading->ended.notify_all();
        reading.reset(); // rows nobody waits for any more go here
        --g_busy;
    }).detach();

    const auto finished = [&reading] {
        const std::lock_guard hold(reading->lock);
        return reading->done;
    };
    {
        std::unique_lock hold(reading->lock);
        reading->ended.wait_for(hold, kQuiet, [&] { return reading->done; });
    }
    if (!finished()) {
        QPointer<QProgressDialog> dialog = new QProgressDialog(parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(u"Rapor"_s);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setLabelText(readSoFar(reading->progress.rows));
        dialog->setCancelButtonText(u"İptal"_s);
        dialog->setRange(0, 0);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        auto *look = new QTimer(dialog);
        QObject::connect(look, &QTimer::timeout, dialog, [dialog, finished] {
            if (finished())
                dialog->close();
        });
        look->start(kLookEveryMs);
        auto *count = new QTimer(dialog);
        QObject::connect(count, &QTimer::timeout, dialog,
                         [dialog, reading] { dialog->setLabelText(readSoFar(reading->progress.rows)); });
        count->start(kCountEveryMs);
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, [dialog] { dialog->close(); });
        appwindows::runModal(dialog);
        if (dialog)
            dialog->close();
    }
    // İptal, or the window closed some other way (the program quitting): the engine ends
    // the statement at its next look at the flag, and its rows go with the thread.
    const std::lock_guard hold(reading->lock);
    if (!reading->done) {
        reading->progress.stop = true;
        Loaded cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    return std::move(reading->result);
}

} // namespace report
