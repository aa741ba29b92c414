#include "appfonts.h"
#include "archivefixture.h"
#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "faultfile.h"
#include "form1.h"
#include "frmsorgu.h"
#include "globals.h"
#include "mybutton.h"
#include "recordset.h"
#include "report.h"
#include "reportpreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QList<Song> songs()
{
    QList<Song> s = sampleSongs();
    s << Song{u"Kerkük Yolu"_s,
              {{u"Sözler"_s, u"Kerkük'ün yolları"_s},
               {u"Yöresi"_s, u"Kerkük"_s},
               {u"Söz"_s, u"Ali"_s},
               {u"Müzik"_s, u"Ali"_s}}};
    return s;
}

// Runs check on the first modal window of the given kind once it shows, then closes it.
template <typename W>
void onModal(std::function<void(W *)> check)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            check(w);
            w->close();
        }
    });
    timer->start();
}

} // namespace

class TestFrmsorgu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { appfonts::install(); }
    void init();
    void cleanup();
    void startValues();
    void sorgulaPreviewsRows();
    void noRowsLeavesNoCount();
    void operatorChoice_data();
    void operatorChoice();
    void sortChoice();
    void orientationBoxes();
    void raporuGosterRefusals_data();
    void raporuGosterRefusals();
    void raporuGosterShowsPreview();
    void sqlBoxKeepsItsCharacters();
    void reportButtonOpensWindow();
    void vanishedFileOpensNothing();
    void reportReadsTheOpenDatabase();
    void longReadCancelled_data();
    void longReadCancelled();
    void reportTooBig_data();
    void reportTooBig();
    void oneLongCallLeftBehind_data();
    void oneLongCallLeftBehind();
    void typedStatementBounds_data();
    void typedStatementBounds();
    void temporaryFilesBounded_data();
    void temporaryFilesBounded();
    void valuesAtTheBoundWithinMemory();
    void sorgulaBoundsItsPatterns();
    void wholeArchiveReport();
    void creditsPassShowsProgress();

private:
    std::unique_ptr<ArchiveFixture> m_f;
    std::unique_ptr<frmsorgu::Window> m_w;
    QString m_file;
};

void TestFrmsorgu::init()
{
    m_f = std::make_unique<ArchiveFixture>();
    m_file = m_f->makeArchive(u"rapor.qel"_s, songs());
    g::vt = db::Database::open(m_file);
    g::vtdosyasi = m_file;
    m_w = std::make_unique<frmsorgu::Window>();
    QVERIFY(m_w->Form_Load());
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void TestFrmsorgu::cleanup()
{
    m_w.reset();
    m_f.reset();
}

void TestFrmsorgu::startValues()
{
    QCOMPARE(m_w->windowTitle(), u"Rapor İçin Sorgu"_s);
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(m_w->combo(i)->currentText(), u"Hepsi"_s);
        QCOMPARE(m_w->combo(i)->count(), 5);
        QVERIFY(m_w->kriter(i)->text().isEmpty());
        QCOMPARE(m_w->siralama(i)->text(), u"Artan"_s);
    }
    QCOMPARE(m_w->combo(0)->itemText(4), u"İle Başlar"_s);
    QVERIFY(m_w->siralama(0)->isChecked());
    QVERIFY(!m_w->siralama(1)->isEnabled());
    QCOMPARE(m_w->marj(0)->text() + m_w->marj(1)->text() + m_w->marj(2)->text() + m_w->marj(3)->text(),
             u"2,01,02,02,0"_s);
    QVERIFY(m_w->option1()->isChecked());
    QVERIFY(!m_w->option2()->isChecked());
    QCOMPARE(g::siralamasql, u" ORDER By Başlık"_s);
    QVERIFY(m_w->findChild<QWidget *>(u"MyButtonDefSkin"_s));
    QVERIFY(m_w->txtsql()->toPlainText().isEmpty());
}

void TestFrmsorgu::sorgulaPreviewsRows()
{
    m_w->combo(1)->setCurrentText(u"İçerir"_s);
    m_w->kriter(1)->setText(u"Kerkük'ün"_s);
    m_w->button(1)->click();
    QVERIFY(m_f->boxes.isEmpty());
    QVERIFY(m_w->txtsql()->toPlainText().endsWith(u"WHERE  sözler Like '*Kerkük''ün*' ORDER By Başlık"_s));
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 1"_s);
    QCOMPARE(m_w->dbGrid1()->model()->rowCount(), 1);

    // All songs in Turkish order.
    m_w->combo(1)->setCurrentText(u"Hepsi"_s);
    m_w->button(1)->click();
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 6"_s);
    QStringList shown;
    for (int r = 0; r < m_w->dbGrid1()->model()->rowCount(); ++r)
        shown << m_w->dbGrid1()->model()->index(r, 0).data().toString();
    QCOMPARE(shown, QStringList({u"Ali Paşa"_s, u"Ayva Çiçek"_s, u"Bülbülüm"_s, u"Çanakkale"_s, u"Kerkük Yolu"_s,
                                 u"Sarı Gelin"_s}));
}

void TestFrmsorgu::noRowsLeavesNoCount()
{
    m_w->button(1)->click();
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 6"_s);
    m_w->combo(0)->setCurrentText(u"Eşittir"_s);
    m_w->kriter(0)->setText(u"Yok Böyle"_s);
    m_w->button(1)->click();
    QCOMPARE(m_f->boxTexts(), QStringList({u"Kayıt bulunamadı!"_s}));
    QVERIFY(m_w->countCaption().isEmpty());
    QCOMPARE(m_w->dbGrid1()->model()->rowCount(), 0);
}

void TestFrmsorgu::operatorChoice_data()
{
    QTest::addColumn<int>("from");       // the operator's index before
    QTest::addColumn<QString>("typed");  // typed and Enter; null: chosen from the list
    QTest::addColumn<int>("chosen");     // the index chosen from the list
    QTest::addColumn<QString>("op");     // the operator box's text after
    QTest::addColumn<QString>("kriter"); // the criterion after
    QTest::addColumn<QString>("where");  // what Sorgula puts after FROM Zelvoran
    const QString none = u" ORDER By Başlık"_s;
    QTest::newRow("Hepsi chosen") << 1 << QString() << 0 << u"Hepsi"_s << QString() << none;
    QTest::newRow("İçerir chosen") << 0 << QString() << 3 << u"İçerir"_s << u"Sivas"_s
                                   << u" WHERE  yöresi Like '*Sivas*' ORDER By Başlık"_s;
    QTest::newRow("Hepsi typed") << 1 << u"Hepsi"_s << -1 << u"Hepsi"_s << u"Sivas"_s << none;
    QTest::newRow("hepsi typed") << 1 << u"hepsi"_s << -1 << u"hepsi"_s << u"Sivas"_s << none;
    QTest::newRow("eşittir typed") << 0 << u"eşittir"_s << -1 << u"eşittir"_s << u"Sivas"_s << none;
    QTest::newRow("EŞİTTİR typed") << 0 << u"EŞİTTİR"_s << -1 << u"EŞİTTİR"_s << u"Sivas"_s << none;
    QTest::newRow("Eşittir typed") << 0 << u"Eşittir"_s << -1 << u"Eşittir"_s << u"Sivas"_s
                                   << u" WHERE  yöresi='Sivas' ORDER By Başlık"_s;
    QTest::newRow("İle typed, completed")
        << 0 << u"İle"_s << -1 << u"İle Başlar"_s << u"Sivas"_s << u" WHERE  yöresi Like 'Sivas*' ORDER By Başlık"_s;
}

// Only a choice from the list is a Click, and only "Hepsi" chosen there empties the
// criterion. A typed operator is taken as written, case and all: the column applies only
// when it is one of the list's comparisons.
void TestFrmsorgu::operatorChoice()
{
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(QString, op);
    QFETCH(QString, kriter);
    QFETCH(QString, where);
    QComboBox *box = m_w->combo(2);
    box->setCurrentIndex(from);
    m_w->kriter(2)->setText(u"Sivas"_s);
    m_w->activateWindow();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    if (typed.isNull()) {
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(chosen, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QVERIFY(!box->view()->isVisible());
    } else {
        box->lineEdit()->selectAll();
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(box, Qt::Key_Return);
        // Leaving the box chooses nothing either.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QCOMPARE(box->currentText(), op);
    QCOMPARE(m_w->kriter(2)->text(), kriter);
    QCOMPARE(box->count(), 5);
    m_w->button(1)->click();
    QVERIFY2(m_w->txtsql()->toPlainText().endsWith(u"FROM Zelvoran"_s + where),
             qPrintable(m_w->txtsql()->toPlainText()));
}

void TestFrmsorgu::sortChoice()
{
    QTest::mouseClick(m_w->siralama(5), Qt::LeftButton);
    QTest::mouseClick(m_w->siralama(2), Qt::LeftButton);
    QTest::mouseClick(m_w->siralama(1), Qt::LeftButton); // disabled
    QCOMPARE(g::siralamasql, u" ORDER By Yöresi"_s);
    m_w->button(1)->click();
    QVERIFY(m_w->txtsql()->toPlainText().endsWith(u"FROM Zelvoran ORDER By Yöresi"_s));
}

void TestFrmsorgu::orientationBoxes()
{
    QTest::mouseClick(m_w->option2(), Qt::LeftButton);
    QVERIFY(m_w->option2()->isChecked());
    QVERIFY(!m_w->option1()->isChecked());
    // The ticked box pressed again: both unticked, and the report reads that as portrait.
    QTest::mouseClick(m_w->option2(), Qt::LeftButton);
    QVERIFY(!m_w->option1()->isChecked() && !m_w->option2()->isChecked());
    QCOMPARE(m_w->orientation(), QPageLayout::Portrait);
    QVERIFY(m_w->option1()->isChecked());
    // Ticked by keyboard: the other stays.
    m_w->option2()->setFocus();
    QTest::keyClick(m_w->option2(), Qt::Key_Space);
    QVERIFY(m_w->option1()->isChecked() && m_w->option2()->isChecked());
    QCOMPARE(m_w->orientation(), QPageLayout::Portrait);
}

void TestFrmsorgu::raporuGosterRefusals_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QString>("marginText");
    QTest::addColumn<QString>("message");
    QTest::newRow("before Sorgula") << QString() << -1 << QString() << u"Öncelikle Sorgula işlemini yapmalısınız!"_s;
    QTest::newRow("a delete") << u"DELETE FROM Zelvoran"_s << -1 << QString() << u"değiştirir"_s;
    QTest::newRow("a delete behind WITH")
        << u"WITH x AS (SELECT 1) DELETE FROM Zelvoran"_s << -1 << QString() << u"değiştirir"_s;
    QTest::newRow("fields missing") << u"SELECT Başlık FROM Zelvoran"_s << -1 << QString() << u"girişmodu"_s;
    QTest::newRow("unknown field") << u"SELECT Yok FROM Zelvoran"_s << -1 << QString() << u"Yok"_s;
    QTest::newRow("a Like of a field") << u"SELECT * FROM Zelvoran WHERE Başlık Like Yöresi || '*'"_s << -1 << QString()
                                       << u"Like Yöresi || '*'"_s;
    QTest::newRow("margin no number") << u"SELECT * FROM Zelvoran"_s << 1 << u"abc"_s << u"Alt Boşluk"_s;
    QTest::newRow("margin 58") << u"SELECT * FROM Zelvoran"_s << 2 << u"58"_s << u"Sol Boşluk"_s;
}

void TestFrmsorgu::raporuGosterRefusals()
{
    QFETCH(QString, sql);
    QFETCH(int, margin);
    QFETCH(QString, marginText);
    QFETCH(QString, message);
    m_w->txtsql()->setPlainText(sql);
    if (margin >= 0)
        m_w->marj(margin)->setText(marginText);
    bool previewed = false;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget())) {
            previewed = true;
            d->close();
        }
    });
    closer.start(500);
    m_w->button(2)->click();
    QVERIFY(!previewed);
    QCOMPARE(m_f->boxes.size(), 1);
    QVERIFY2(m_f->boxes.first().text.contains(message), qPrintable(m_f->boxes.first().text));
    QCOMPARE(db::Database::open(m_file)->openRecordset(u"Zelvoran"_s)->recordCount(), 6);
}

void TestFrmsorgu::raporuGosterShowsPreview()
{
    m_w->combo(0)->setCurrentText(u"İle Başlar"_s);
    m_w->kriter(0)->setText(u"K"_s);
    m_w->button(1)->click();
    QTest::mouseClick(m_w->option2(), Qt::LeftButton); // Yatay
    QString title;
    int pages = 0;
    QPageLayout layout;
    onModal<report::PreviewDialog>([&](report::PreviewDialog *d) {
        title = d->windowTitle();
        pages = d->pageCount();
        layout = d->printer()->pageLayout();
    });
    m_w->button(2)->click();
    QVERIFY(m_f->boxes.isEmpty());
    QCOMPARE(title, u"Önizleme"_s);
    QCOMPARE(pages, 1);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(56.7, 56.7, 56.7, 28.35));
    QVERIFY(g::raporsql.endsWith(u"WHERE  Başlık Like 'K%' ORDER By Başlık"_s));
    // The credits pass ran before the report.
    auto rs = db::Database::open(m_file)->openRecordset(
        u"SELECT girişmodu FROM Zelvoran WHERE Başlık = 'Kerkük Yolu'"_s);
    QCOMPARE(rs->text(u"girişmodu"_s), u"   SM:Ali"_s);
}

// The query runs with the characters of the box as they are: a no-break space in a
// title is no blank.
void TestFrmsorgu::sqlBoxKeepsItsCharacters()
{
    const QString title = u"Kara\u00A0Tren"_s;
    g::vt->execute(u"INSERT INTO Zelvoran (Başlık) VALUES (?)"_s, {title});
    m_w->combo(0)->setCurrentText(u"Eşittir"_s);
    m_w->kriter(0)->setText(title);
    m_w->button(1)->click();
    QVERIFY(m_f->boxes.isEmpty());
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 1"_s);
    onModal<report::PreviewDialog>([](report::PreviewDialog *) {});
    m_w->button(2)->click();
    QVERIFY(m_f->boxes.isEmpty());
    QVERIFY2(g::raporsql.endsWith(u"başlık='"_s + title + u"' ORDER By Başlık"_s), qPrintable(g::raporsql));
}

void TestFrmsorgu::reportButtonOpensWindow()
{
    m_w.reset();
    g::vt.reset();
    m_f->makeSettings(m_file);
    QVERIFY(m_f->start());
    QString title, line;
    onModal<frmsorgu::Window>([&](frmsorgu::Window *w) {
        title = w->windowTitle();
        auto rs = db::Database::open(m_file)->openRecordset(
            u"SELECT girişmodu FROM Zelvoran WHERE Başlık = 'Ali Paşa'"_s);
        line = rs->text(u"girişmodu"_s);
    });
    // A pending edit of the shown song is saved first and reaches its credits line.
    QCOMPARE(m_f->form()->findChild<QLineEdit *>(u"Text3"_s)->text(), u"Ali Paşa"_s);
    m_f->form()->findChild<QPlainTextEdit *>(u"txt(4)"_s)->setPlainText(u"Yeni Derleyen"_s);
    MyButton *rpr = m_f->form()->findChild<MyButton *>(u"RPR"_s);
    QVERIFY(rpr);
    rpr->click();
    QCOMPARE(title, u"Rapor İçin Sorgu"_s);
    QCOMPARE(line, u"  D:Yeni Derleyen"_s);
    QVERIFY(m_f->boxes.isEmpty());
}

void TestFrmsorgu::vanishedFileOpensNothing()
{
    m_w.reset();
    g::vtdosyasi = m_f->path(u"yok.qel"_s);
    bool opened = false;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *w = qobject_cast<frmsorgu::Window *>(QApplication::activeModalWidget())) {
            opened = true;
            w->close();
        }
    });
    closer.start(300);
    frmsorgu::show(nullptr);
    QVERIFY(!opened);
    QCOMPARE(m_f->boxes.size(), 1);
    QVERIFY2(m_f->boxes.first().text.contains(u"yok.qel"_s), qPrintable(m_f->boxes.first().text));
}

// After another song database is chosen, the report lists its songs.
void TestFrmsorgu::reportReadsTheOpenDatabase()
{
    QList<Song> many;
    for (int i = 0; i < 30; ++i)
        many << Song{u"Başka Türkü %1"_s.arg(i), {}};
    const QString other = m_f->makeArchive(u"başka.qel"_s, many);
    g::vt = db::Database::open(other);
    g::vtdosyasi = other;
    m_w = std::make_unique<frmsorgu::Window>();
    QVERIFY(m_w->Form_Load());
    m_w->button(1)->click();
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 30"_s);
    int pages = 0;
    onModal<report::PreviewDialog>([&](report::PreviewDialog *d) { pages = d->pageCount(); });
    m_w->button(2)->click();
    QCOMPARE(pages, 3); // six songs would fill one
    QVERIFY(m_f->boxes.isEmpty());
}

namespace {

// Columns of the report over a counting statement.
const QString kCount = u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c%1) "_s;
const QString kFields = u"SELECT x AS Başlık, x AS Yöresi, x AS girişmodu, %1 AS Sözler FROM c"_s;

// Closes a preview that opens while it lives and tells whether one did.
struct NoPreview {
    QTimer timer;
    bool previewed = false;
    NoPreview()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget())) {
                previewed = true;
                d->close();
            }
        });
        timer.start(20);
    }
};

// The preview of the songs starting with K opens after Raporu Göster.
bool reportShows(frmsorgu::Window *w, ArchiveFixture *f)
{
    w->txtsql()->setPlainText(u"SELECT * FROM Zelvoran WHERE Başlık Like 'K*'"_s);
    int pages = 0;
    onModal<report::PreviewDialog>([&](report::PreviewDialog *d) { pages = d->pageCount(); });
    w->button(2)->click();
    return pages == 1 && f->boxes.isEmpty();
}

} // namespace

// A statement that reads for long shows a progress window over the query window; its
// İptal stops the statement, says nothing, and the window makes the next report.
void TestFrmsorgu::longReadCancelled_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("endless, no row passes") << kCount.arg(QString()) + kFields.arg(u"x"_s) + u" WHERE x = 0"_s;
    QTest::newRow("endless, sorted") << kCount.arg(QString()) + kFields.arg(u"x"_s) + u" ORDER BY x DESC"_s;
    QTest::newRow("ten million, none passes")
        << kCount.arg(u" LIMIT 10000000"_s) + kFields.arg(u"x"_s) + u" WHERE x > 10000000"_s;
}

void TestFrmsorgu::longReadCancelled()
{
    QFETCH(QString, sql);
    m_w->txtsql()->setPlainText(sql);
    QString label;
    QWidget *over = nullptr;
    bool modal = false;
    auto *timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [&, timer] {
        auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!d || !d->labelText().contains(u"Okunan kayıt"_s))
            return;
        timer->deleteLater();
        label = d->labelText();
        over = d->parentWidget();
        modal = d->isModal();
        for (QPushButton *b : d->findChildren<QPushButton *>()) {
            if (b->text() == u"İptal"_s)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    timer->start();
    {
        NoPreview none;
        m_w->button(2)->click();
        QVERIFY(!none.previewed);
    }
    QVERIFY2(label.startsWith(u"Rapor hazırlanıyor..."_s), qPrintable(label));
    QCOMPARE(over, m_w.get());
    QVERIFY(modal);
    QVERIFY2(m_f->boxes.isEmpty(), qPrintable(m_f->boxTexts().join(u" | "_s)));
    QVERIFY(!qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()));
    QVERIFY(m_w->isVisible() && m_w->isEnabled());
    QVERIFY(reportShows(m_w.get(), m_f.get()));
}

void TestFrmsorgu::reportTooBig_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("endless") << kCount.arg(QString()) + kFields.arg(u"x"_s);
    QTest::newRow("ten million rows") << kCount.arg(u" LIMIT 10000000"_s) + kFields.arg(u"x"_s);
    QTest::newRow("megabyte lyrics") << kCount.arg(QString()) + kFields.arg(u"hex(zeroblob(500000))"_s);
}

// Past what a report can hold, the statement stops with a message; the window goes on.
void TestFrmsorgu::reportTooBig()
{
    QFETCH(QString, sql);
    m_w->txtsql()->setPlainText(sql);
    // A slow machine may show the progress window first; it is left to close by itself.
    {
        NoPreview none;
        m_w->button(2)->click();
        QVERIFY(!none.previewed);
    }
    QCOMPARE(m_f->boxes.size(), 1);
    const QString text = m_f->boxes.first().text;
    QVERIFY2(text.contains(u"Rapor çok büyük"_s) && text.contains(u"daraltıp"_s), qPrintable(text));
    m_f->boxes.clear();
    QVERIFY(reportShows(m_w.get(), m_f.get()));
}

namespace {

// A statement that spends seconds inside one GLOB call of the engine, which looks at no
// stop flag while it runs.
const QString kOneLongCall = u"SELECT 'x' AS Başlık, '' AS Yöresi, '' AS girişmodu, '' AS Sözler WHERE "
                             u"printf('%.*c',4000000,'y') GLOB ('*'||printf('%.*c',500,'y')||'z')"_s;

// The longest wait between two beats of a timer on the window thread since the last reset.
struct Heartbeat {
    QTimer timer;
    QElapsedTimer since;
    qint64 longest = 0;
    Heartbeat()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { longest = std::max(longest, since.restart()); });
        since.start();
        timer.start(10);
    }
    void reset()
    {
        since.restart();
        longest = 0;
    }
};

// The address sanitizer keeps freed memory in quarantine and maps shadow memory: the
// process's size then says nothing of the program's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeMeaningful = false;
#else
constexpr bool kResidentSizeMeaningful = true;
#endif

// Starts the peak resident memory afresh, so that it covers what follows alone.
void resetPeak()
{
    QFile f(u"/proc/self/clear_refs"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The process's peak resident memory in MB since it started or since resetPeak().
double peakMb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Presses İptal of the reading's progress window, or closes the main window, once it shows;
// `at` starts then.
void stopReadingOnceShown(QObject *owner, QElapsedTimer *at, Heartbeat *beat, Form1 *closing)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [=] {
        auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!d || !d->labelText().contains(u"Okunan kayıt"_s))
            return;
        timer->deleteLater();
        beat->reset();
        at->start();
        if (closing) {
            closing->close();
            return;
        }
        for (QPushButton *b : d->findChildren<QPushButton *>()) {
            if (b->text() == u"İptal"_s)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    timer->start();
}

} // namespace

// İptal, or the main window closed, while the engine is inside one long call: the window
// answers at once and the reading is left to end by itself; the window makes the next
// report meanwhile.
void TestFrmsorgu::oneLongCallLeftBehind_data()
{
    QTest::addColumn<bool>("closeMain");
    QTest::newRow("İptal") << false;
    QTest::newRow("main window closed") << true;
}

void TestFrmsorgu::oneLongCallLeftBehind()
{
    QFETCH(bool, closeMain);
    QElapsedTimer stopped;
    Heartbeat beat;
    if (!closeMain) {
        stopReadingOnceShown(this, &stopped, &beat, nullptr);
        m_w->txtsql()->setPlainText(kOneLongCall);
        m_w->button(2)->click();
    } else {
        m_w.reset();
        g::vt.reset();
        m_f->makeSettings(m_file);
        QVERIFY(m_f->start());
        stopReadingOnceShown(this, &stopped, &beat, m_f->form());
        onModal<frmsorgu::Window>([](frmsorgu::Window *w) {
            w->txtsql()->setPlainText(kOneLongCall);
            w->button(2)->click();
        });
        m_f->form()->findChild<MyButton *>(u"RPR"_s)->click();
    }
    QVERIFY(stopped.isValid());
    const qint64 answered = stopped.elapsed();
    QVERIFY2(answered < 500, qPrintable(u"the window answered %1 ms after"_s.arg(answered)));
    QVERIFY2(beat.longest < 500, qPrintable(u"the window stood still %1 ms"_s.arg(beat.longest)));
    QVERIFY2(m_f->boxes.isEmpty(), qPrintable(m_f->boxTexts().join(u" | "_s)));
    if (closeMain) {
        QVERIFY(!m_f->form()->isVisible());
    } else {
        QCOMPARE(report::readersBusy(), 1);
        QVERIFY(reportShows(m_w.get(), m_f.get()));
    }
    // A machine busy with other tests may take minutes over the call.
    QTRY_VERIFY_WITH_TIMEOUT(report::readersBusy() == 0, 240000);
}

// A statement past what a report may hold is refused at once in Turkish, within memory.
void TestFrmsorgu::typedStatementBounds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    const QString fields = u" AS Başlık, '' AS Yöresi, '' AS girişmodu, '' AS Sözler"_s;
    QTest::newRow("a value of 900 MB") << u"SELECT printf('%.*c',900000000,'x')"_s + fields << u"en çok 4 MB"_s;
    QTest::newRow("a blob in hex") << u"SELECT hex(zeroblob(300000000))"_s + fields << u"en çok 4 MB"_s;
    QTest::newRow("a GLOB pattern of 40,000")
        << u"SELECT 'x'"_s + fields + u" WHERE printf('%.*c',1000000,'y') GLOB ('*'||printf('%.*c',40000,'y')||'z')"_s
        << u"GLOB deseni rapor için çok uzun"_s;
    QStringList many;
    for (int i = 0; i < 80; ++i)
        many << u"printf('%.*c',4000000,'a') AS s%1"_s.arg(i);
    QTest::newRow("values past the engine's memory")
        << u"SELECT 'x' AS Başlık, '' AS Yöresi, '' AS girişmodu, '' AS Sözler, "_s + many.join(u", "_s)
        << u"belleğin"_s;
}

void TestFrmsorgu::typedStatementBounds()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    m_w->txtsql()->setPlainText(sql);
    resetPeak();
    {
        NoPreview none;
        m_w->button(2)->click();
        QVERIFY(!none.previewed);
    }
    QCOMPARE(m_f->boxes.size(), 1);
    const QString text = m_f->boxes.first().text;
    QVERIFY2(text.contains(message), qPrintable(text));
    if (kResidentSizeMeaningful)
        QVERIFY2(peakMb() < 500, qPrintable(u"peak %1 MB"_s.arg(peakMb())));
    m_f->boxes.clear();
    QVERIFY(reportShows(m_w.get(), m_f.get()));
}

namespace {

// The engine's temporary files the process holds open (SQLite names them etilqs_...).
int engineTempFilesOpen()
{
    int open = 0;
    const QDir fds(u"/proc/self/fd"_s);
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        open += QFileInfo(fds.filePath(fd)).symLinkTarget().contains(u"etilqs_"_s);
    return open;
}

} // namespace

// A sort that needs more temporary disk space than a report may take is refused in Turkish
// at the bound, and one that finds the disk full first says so of its own; either way the
// engine's temporary files go at once and the window makes the next report.
void TestFrmsorgu::temporaryFilesBounded_data()
{
    QTest::addColumn<qint64>("room"); // left on the disk for the temporary files; -1: plenty
    QTest::addColumn<QString>("message");
    QTest::newRow("past the report's bound") << qint64(-1) << u"geçici disk alanının (1 GB) fazlasını"_s;
    QTest::newRow("the disk full first") << qint64(100 << 20) << u"geçici dosyalara yazılamadı: diskte yer kalmadı"_s;
}

void TestFrmsorgu::temporaryFilesBounded()
{
    QFETCH(qint64, room);
    QFETCH(QString, message);
    // Rows of 2 MB, all written to the sort's files before the first comes out: past the bound.
    constexpr qint64 kRow = 2000000;
    const qint64 rows = report::kEngineTempBytes / kRow + 64;
    m_w->txtsql()->setPlainText(kCount.arg(u" LIMIT %1"_s.arg(rows)) + kFields.arg(u"printf('%.*c',%1,'a')"_s.arg(kRow))
                                + u" ORDER BY x DESC"_s);
    std::optional<fault::FullDisk> full;
    if (room >= 0)
        full.emplace(room);
    {
        NoPreview none;
        m_w->button(2)->click();
        QVERIFY(!none.previewed);
    }
    QCOMPARE(m_f->boxes.size(), 1);
    const QString text = m_f->boxes.first().text;
    QVERIFY2(text.contains(message) && text.contains(u"daraltıp"_s), qPrintable(text));
    QVERIFY2(!text.contains(m_file), qPrintable(text));
    if (full)
        QVERIFY(full->refusals() > 0);
    QCOMPARE(engineTempFilesOpen(), 0);
    full.reset();
    m_f->boxes.clear();
    QVERIFY(reportShows(m_w.get(), m_f.get()));
}

// A row whose four fields and three more columns hold values of the longest length a
// statement may give is read, laid out and previewed within memory.
void TestFrmsorgu::valuesAtTheBoundWithinMemory()
{
    if (!kResidentSizeMeaningful)
        QSKIP("the process's size is the sanitizer's");
    const QStringList names{u"Başlık"_s, u"Yöresi"_s, u"girişmodu"_s, u"Sözler"_s, u"a"_s, u"b"_s, u"c"_s};
    QStringList columns;
    for (int i = 0; i < names.size(); ++i)
        columns << u"printf('%.*c',%1,'%2') AS %3"_s.arg(report::kMaxValueBytes - 1).arg(i).arg(names.at(i));
    m_w->txtsql()->setPlainText(u"SELECT "_s + columns.join(u", "_s));
    resetPeak();
    int pages = 0;
    onModal<report::PreviewDialog>([&](report::PreviewDialog *d) { pages = d->pageCount(); });
    m_w->button(2)->click();
    QVERIFY2(m_f->boxes.isEmpty(), qPrintable(m_f->boxTexts().join(u" | "_s)));
    QVERIFY(pages > 0);
    QVERIFY2(peakMb() < 500, qPrintable(u"peak %1 MB"_s.arg(peakMb())));
}

// The preview runs typed criteria on the window: a pattern past the bound is refused.
void TestFrmsorgu::sorgulaBoundsItsPatterns()
{
    m_w->combo(1)->setCurrentText(u"İçerir"_s);
    m_w->kriter(1)->setText(QString(1100, u'a'));
    m_w->button(1)->click();
    QCOMPARE(m_f->boxes.size(), 1);
    QVERIFY2(m_f->boxes.first().text.contains(u"deseni çok uzun"_s), qPrintable(m_f->boxes.first().text));
    m_f->boxes.clear();
    m_w->kriter(1)->setText(u"Kerkük"_s);
    m_w->button(1)->click();
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 1"_s);
}

// The whole archive of 30,000 songs: read, laid out with its progress shown while the
// window answers, and previewed with all its pages.
void TestFrmsorgu::wholeArchiveReport()
{
    m_w.reset();
    g::vt->executeNative(
        u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 30000) "
        u"INSERT INTO Zelvoran (Başlık, Yöresi, Derleyen, Sözler) SELECT 'Türkü ' || x, 'Yöre ' || (x % 40), "
        u"'Derleyen ' || (x % 7), 'Dağlar dağlar yüce dağlar' || char(10) || 'Yâr yoluna bakar gözüm' || char(10) || "
        u"'Gurbet elde kaldım gayrı ' || x FROM c"_s);
    m_w = std::make_unique<frmsorgu::Window>();
    QVERIFY(m_w->Form_Load());
    m_w->show();
    m_w->button(1)->click();
    QCOMPARE(m_w->countCaption(), u"Kayıt Sayısı: 30006"_s);

    Heartbeat beat;
    bool layingOut = false;
    qint64 stillest = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (d && d->labelText().startsWith(u"Sayfalar hazırlanıyor"_s)) {
            if (!layingOut)
                beat.reset();
            layingOut = true;
            stillest = std::max(stillest, beat.longest);
        }
    });
    watch.start(10);
    int pages = 0;
    QImage last;
    onModal<report::PreviewDialog>([&](report::PreviewDialog *d) {
        stillest = std::max(stillest, beat.longest);
        pages = d->pageCount();
        d->view()->showPage(pages - 1);
        last = d->view()->viewport()->grab().toImage();
    });
    m_w->button(2)->click();
    QVERIFY2(m_f->boxes.isEmpty(), qPrintable(m_f->boxTexts().join(u" | "_s)));
    QVERIFY(layingOut);
    QVERIFY2(stillest < 500, qPrintable(u"the window stood still %1 ms"_s.arg(stillest)));
    // Some thirteen songs of five lines to a page.
    QVERIFY2(pages > 30006 / 16 && pages < 30006 / 8, qPrintable(QString::number(pages)));
    // The last page is painted: its navy rules and titles are there.
    int navy = 0;
    for (int y = 0; y < last.height(); ++y) {
        for (int x = 0; x < last.width(); ++x) {
            const QColor c = last.pixelColor(x, y);
            navy += c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
        }
    }
    QVERIFY2(navy > 100, qPrintable(QString::number(navy)));
    QCOMPARE(report::readersBusy(), 0);
}

// The credits pass before a report writes the lines of a large archive with its progress
// shown while the window answers; İptal there makes no report and leaves every line as it was.
void TestFrmsorgu::creditsPassShowsProgress()
{
    m_w.reset();
    g::vt->executeNative(u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 100000) "
                         u"INSERT INTO Zelvoran (Başlık, Derleyen, Söz) SELECT 'Türkü ' || x, 'Derleyen ' || (x % 7), "
                         u"'Söz ' || (x % 11) FROM c"_s);
    const auto linesMissing = [] {
        return g::vt
            ->openRecordset(
                u"SELECT count(*) AS n FROM Zelvoran WHERE girişmodu IS NULL AND Derleyen Like 'Derleyen *'"_s)
            ->field(u"n"_s)
            .toInt();
    };
    QVERIFY(linesMissing() >= 100000);
    m_w = std::make_unique<frmsorgu::Window>();
    QVERIFY(m_w->Form_Load());
    m_w->show();
    m_w->txtsql()->setPlainText(u"SELECT * FROM Zelvoran WHERE Başlık = 'Türkü 1'"_s);

    for (const bool cancel : {false, true}) {
        if (cancel)
            g::vt->executeNative(u"UPDATE Zelvoran SET girişmodu = NULL"_s);
        const int missing = linesMissing();
        Heartbeat beat;
        bool shown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!d || !d->labelText().startsWith(u"Künye satırları yazılıyor"_s))
                return;
            shown = true;
            if (!cancel)
                return;
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                if (b->text() == u"İptal"_s)
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        watch.start(10);
        NoPreview preview;
        beat.reset();
        m_w->button(2)->click();
        watch.stop();
        QVERIFY(shown);
        QVERIFY2(beat.longest < 500, qPrintable(u"the window stood still %1 ms"_s.arg(beat.longest)));
        QVERIFY2(m_f->boxes.isEmpty(), qPrintable(m_f->boxTexts().join(u" | "_s)));
        QCOMPARE(preview.previewed, !cancel);
        QCOMPARE(linesMissing(), cancel ? missing : 0);
    }
}

QTEST_MAIN(TestFrmsorgu)
#include "tst_frmsorgu.moc"
