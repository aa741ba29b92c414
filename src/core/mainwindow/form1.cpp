/*
 * Builds the main window from a layout file, wires its controls to their handlers, and runs its
 * life cycle. Loading opens the settings and song databases and builds the tree. The first
 * activation sets the grouping, the scroll range and view mode. Closing saves the pending edit,
 * drops both databases and closes the other loaded windows. A layout problem found in the
 * constructor is kept in m_layoutFailure; load reports it, and activation, resize and close then
 * skip their own work. Switching databases goes through vtac and openSongDatabase, which publish
 * the new database in g::vt only after it opened.
 */
#include "form1.h"

#include "appwindows.h"
#include "database.h"
#include "datacontrol.h"
#include "fonksiyon.h"
#include "formloader.h"
#include "globals.h"
#include "idioms.h"
#include "loadedwindows.h"
#include "messagebox.h"
#include "mybutton.h"
#include "panelwidths.h"
#include "pendingedit.h"
#include "recordscrollbar.h"
#include "recordset.h"
#include "songdatabase.h"
#include "songdbswitch.h"
#include "statusbar.h"
#include "szlk.h"
#include "titletree.h"
#include "treeview.h"
#include "windowfactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <variant>

using namespace Qt::StringLiterals;

namespace {
// Description and pattern pairs, each part ending in NUL, as dosyaac's filter expects.
const QString kQelFilter = u"Türkü Veritabanı (*.qel)"_s + QChar(u'\0') + u"*.qel"_s + QChar(u'\0');
} // namespace

Form1::Form1(const QString &layout, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"Form1"_s);
    appwindows::initResources();
    const FormSpec spec = FormLoader::load(layout, this);
    auto found = form1controls::find(this);
    const auto *missing = std::get_if<QStringList>(&found);
    // A missing control or a loader problem stops construction here with m_ui left empty, so none
    // of the wiring below runs; load() then shows the message and returns false.
    if (missing || !spec.problems.isEmpty()) {
        m_layoutFailure = form1controls::layoutFailure(missing ? *missing : QStringList(), spec.problems);
        return;
    }
    m_ui = std::get<Form1Controls>(found);
    m_titleTree = std::make_unique<titletree::TitleTree>(*m_ui.TVW, m_ui.ImageList1);
    m_dictionary = std::make_unique<idioms::DictionaryCache>();

    connect(m_ui.stbar, &StatusBar::panelClick, this, &Form1::stbar_PanelClick);
    connect(m_ui.Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(m_ui.Data1, &db::DataControl::reposition, this, &Form1::Data1_Reposition);
    connect(m_ui.HScroll1, &RecordScrollBar::change, this, &Form1::HScroll1_Change);
    connect(m_ui.HScroll1, &RecordScrollBar::scroll, this, &Form1::HScroll1_Scroll);
    connect(m_ui.TVW, &TreeView::nodeClick, this, &Form1::TVW_NodeClick);
    connect(m_ui.RPR, &MyButton::Click, this, &Form1::RPR_Click);
    connectGroupings();
    connectAudio();
    connectEditing();
    // Escape in a box bound to Data1 restores that field or the whole record through
    // putBackStored.
    pendingedit::escapePutsBack(this, m_ui.Data1, [this](const QString &field) { putBackStored(field); });

    const std::pair<MyButton *, QString> openers[] = {{m_ui.about, u"frmabout"_s},
                                                      {m_ui.cmd_ekle, u"frm_ekleme"_s},
                                                      {m_ui.hlp, u"frm_help"_s},
                                                      {m_ui.cmdonsoz, u"onsoz"_s}};
    // Each button opens its own form modally; the form name is captured by value for each button.
    for (const auto &[button, form] : openers)
        connect(button, &MyButton::Click, this, [this, form] { openSecondary(form); });

    connect(m_ui.szlkac, &MyButton::Click, this,
            [this] { szlk::show(this, g::vt ? g::vt->name() : QString(), u"sozluk"_s); });

    // The background and the frames close the controls' tip window.
    setMouseTracking(true);
    // Frames get mouse tracking and this window as their filter, so moving over them closes the
    // tip just as moving over the background does.
    for (QWidget *frame : m_ui.frames) {
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
}

Form1::~Form1()
{
    // Cleared only while the global still points here, so another main window stays registered.
    if (g::anaform == this)
        g::anaform = nullptr;
}

bool Form1::load()
{
    if (!m_layoutFailure.isEmpty()) {
        msg::box(m_layoutFailure, msg::Icon::Critical);
        return false;
    }
    // Resetting the flag lets the first activation run after this load.
    g::ilkacilis = 0;
    m_ui.stbar->setPanelText(Form1Controls::DatePanel, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // Mode 1 tries the settings file's stored path first and falls back to the file dialog.
    if (!vtac(1))
        return false;
    tree();
    g::raporsql = u"zelvoran"_s;
    return true;
}

void Form1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The first activation runs once the window stands on the screen.
    if (g::ilkacilis != 1)
        QTimer::singleShot(0, this, &Form1::Form_Activate);
}

void Form1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Reactivation before the first activation has run also triggers it; Form_Activate's own check
    // keeps it to a single run.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && g::ilkacilis != 1)
        Form_Activate();
}

void Form1::Form_Activate()
{
    // The flag is set before any work, so re-entry from the events below returns at once.
    if (g::ilkacilis == 1 || m_unloading || !m_layoutFailure.isEmpty())
        return;
    g::ilkacilis = 1;
    m_ui.grnm[0]->setChecked(true);
    grnm_bslk_Click();

    // The recordset knows its count without a move to the last record, so the display
    // stays on the first record and no other group of the tree is opened on the way.
    const int count = m_ui.Data1->recordset() ? m_ui.Data1->recordset()->recordCount() : 0;
    // At least 1, so an empty recordset still gives the valid range 1 to 1: a count of 0 becomes a
    // maximum of 1.
    m_ui.HScroll1->setMaximumChecked(std::max(count, 1));
    m_ui.HScroll1->setMinimumChecked(1);
    izlememodu();
    m_ui.option1->setChecked(true);
    m_ui.option2->setChecked(false);
    kapat();
    emit firstActivationDone();
}

void Form1::izlememodu()
{
    setMode(true);
}

void Form1::duzenlememodu()
{
    setMode(false);
}

// View mode locks the record's boxes and greys them; edit mode unlocks them.
void Form1::setMode(bool view)
{
    // The mode is also published as text in g::penceremodu for other windows.
    g::penceremodu = view ? u"izleme"_s : u"düzenleme"_s;
    m_ui.sil->setEnabled(!view);
    const QColor back = view ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white);
    auto colour = [&](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, back);
        w->setPalette(p);
    };
    m_ui.Text1->setReadOnly(view);
    colour(m_ui.Text1);
    m_ui.Text3->setReadOnly(view);
    for (QPlainTextEdit *box : m_ui.txt) {
        box->setReadOnly(view);
        colour(box);
    }
    // Path boxes are locked but keep their colour.
    for (QLineEdit *box : m_ui.mp3yol)
        box->setReadOnly(view);
}

void Form1::closeEvent(QCloseEvent *e)
{
    // Without controls there is nothing to save or close.
    if (!m_layoutFailure.isEmpty())
        return QWidget::closeEvent(e); // no window was made: nothing to save or close
    // When the save was refused and the user chose to stay, the close is ignored and the window
    // remains.
    if (!saveBeforeLeaving()) {
        e->ignore();
        return;
    }
    // Set first, so a late Form_Activate does nothing during teardown.
    m_unloading = true;
    audioUnload();
    g::vt.reset();
    g::ayarvt.reset();
    m_ui.Data1->close();
    m_ui.Data2->close();
    const auto windows = loadedwindows::list();
    // Walks the loaded windows from the last down to index 1; entry 0 is never closed here, and
    // neither is this window.
    for (int i = int(windows.size()) - 1; i >= 1; --i) {
        QWidget *w = windows.at(i);
        if (w && w != this)
            w->close();
    }
    closeValueTip();
    loadedwindows::remove(this);
    e->accept();
    // The application quits explicitly, whatever other windows remain.
    qApp->quit();
}

// Saves a pending edit before the databases go; a refused save asks first.
bool Form1::saveBeforeLeaving()
{
    // With no recordset there is no pending edit to lose.
    if (!m_ui.Data1 || !m_ui.Data1->recordset())
        return true;
    try {
        m_ui.Data1->saveRecord();
        return true;
    } catch (const db::Error &e) {
        // The underlying cause is shown when it has text, else the general description.
        const QString cause = e.causeDescription().isEmpty() ? e.description() : e.causeDescription();
        const auto answer = msg::box(u"Kayıttaki değişiklikler saklanamadı:\n"_s + cause
                                         + u"\n\nDeğişiklikleri bırakıp programdan çıkılsın mı?"_s,
                                     msg::Icon::Critical, msg::Buttons::YesNo);
        // Only Yes lets the program leave; any other answer keeps it open with the edit still
        // pending.
        return answer == msg::Result::Yes;
    }
}

void Form1::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_layoutFailure.isEmpty())
        Form_Resize();
}

void Form1::Form_Resize()
{
    // Outer width in twips, frame included; panel 2 holds its longest texts whole, and all
    // five panels end clear of the gripper.
    StatusBar *bar = m_ui.stbar;
    int panel2 = 0;
    // Panel 2 gets the width of its widest possible text.
    for (const QString &text : panelwidths::panel2Texts())
        panel2 = std::max(panel2, bar->widthFor(Form1Controls::RecordPanel, text));
    // The room left for panels 1 to 3 after the clock and date panels keep their widths.
    const int room = bar->panelRoom() - bar->panelWidth(Form1Controls::ClockPanel)
                     - bar->panelWidth(Form1Controls::DatePanel);
    // The frame width goes in twips; the three widths returned are set on panels 1 to 3 in order.
    const auto widths = panelwidths::forWindow(pixelsToTwips(frameGeometry().width()), panel2, room);
    for (int n = 1; n <= 3; ++n)
        bar->setPanelWidth(n, widths[size_t(n - 1)]);
}

void Form1::stbar_PanelClick(int n)
{
    if (n != Form1Controls::DatabasePanel)
        return;
    // Holding the old pointer lets a cancelled dialog or a refused edit, which leave g::vt
    // unchanged, skip the redraw.
    const std::shared_ptr<db::Database> before = g::vt;
    if (vtac(2) && g::vt != before)
        showChosenView();
}

// Another song database: its tree in the view chosen last, its first record shown.
void Form1::showChosenView()
{
    // Clicking the checked grouping option again rebuilds the tree for the new database; only the
    // first checked option is clicked.
    for (QAbstractButton *option : m_ui.grnm) {
        if (option->isChecked()) {
            g::agacmodu = u"tümü"_s;
            option->click();
            return;
        }
    }
}

void Form1::Timer1_Timer()
{
    // 24-hour time with seconds, refreshed on each timer tick.
    m_ui.stbar->setPanelText(Form1Controls::ClockPanel, QLocale().toString(QTime::currentTime(), u"HH:mm:ss"_s));
}

void Form1::mouseMoveEvent(QMouseEvent *e)
{
    closeValueTip();
    QWidget::mouseMoveEvent(e);
}

bool Form1::eventFilter(QObject *watched, QEvent *e)
{
    // Any mouse move over a filtered frame closes the tip; the event is never swallowed.
    if (e->type() == QEvent::MouseMove)
        closeValueTip();
    return QWidget::eventFilter(watched, e);
}

void Form1::closeValueTip()
{
    appwindows::closeValueTip();
}

void Form1::openSecondary(const QString &formName)
{
    appwindows::showModal(formName, this);
}

// Opens both databases (mode 1) or lets the user choose another song database (2).
// The chosen path is stored only once it opened as a song database, and in mode 2
// nothing changes until the new file has been checked and the pending edit saved.
bool Form1::vtac(int mod1)
{
    QString path;
    if (mod1 != 2) {
        try {
            // The settings database stays open in g::ayarvt; failing to open it ends loading with
            // false.
            g::ayarvt = songdb::openSettings(songdb::settingsPath());
            path = songdb::storedPath(*g::ayarvt);
        } catch (const db::Error &e) {
            msg::box(u"Ayar dosyası açılamadı: "_s + songdb::settingsPath() + u"\n"_s + e.description());
            return false;
        }
        // A stored path that does not open falls through to the dialog loop.
        if (!path.isEmpty() && openSongDatabase(path, mod1) == Opened::Yes)
            return true;
    }

    for (;;) {
        const QString chosen = fonksiyon::dosyaac(QDir::homePath(), kQelFilter);
        if (chosen.isEmpty()) {
            // Cancelling in mode 2 keeps the current database and counts as success.
            if (mod1 == 2)
                return true;
            // In mode 1 a cancel asks again; its second button ends the program by returning
            // false.
            const auto answer = msg::box(u"Bir dosya seçmelisiniz!"_s, msg::Icon::None, msg::Buttons::OkCancel,
                                         {u"Tamam"_s, u"Programdan Çık"_s});
            if (answer == msg::Result::Cancel)
                return false;
            continue;
        }
        // Drops the NUL dosyaac appends: "x.qel" plus NUL, six characters, becomes "x.qel".
        path = chosen.left(chosen.size() - 1);
        const Opened opened = openSongDatabase(path, mod1);
        // A refused edit is the user's to mend first: back to the record, not the dialog.
        if (opened == Opened::EditRefused)
            return true;
        if (opened == Opened::Yes) {
            try {
                // The path is stored only after a successful open; a failed write is reported, but
                // the database stays open.
                songdb::storePath(*g::ayarvt, path);
            } catch (const db::Error &e) {
                msg::box(u"Seçilen veritabanının yolu ayar dosyasına yazılamadı:\n"_s + e.description());
            }
            return true;
        }
    }
}

// Opens and checks the file, then binds the window to it. Anything but Yes leaves
// everything as it was; the messages of the failure have been shown.
Form1::Opened Form1::openSongDatabase(const QString &path, int mod1)
{
    using Outcome = songdb::SwitchResult::Outcome;
    // The switch acts on both data controls; only the Opened outcome continues past the switch
    // statement.
    const songdb::SwitchResult r = songdb::DatabaseSwitch(*m_ui.Data1, *m_ui.Data2).open(path, mod1 == 2);
    switch (r.outcome) {
    case Outcome::Opened:
        break;
    // A missing file gives No without a message, so mode 1 falls back to the dialog.
    case Outcome::NotFound:
        return Opened::No;
    case Outcome::NotSongDatabase:
        msg::box(path + u" geçerli bir türkü veritabanı değil!"_s);
        return Opened::No;
    case Outcome::NotDatabase:
        msg::box(path + u" bir veritabanı dosyası değil!"_s);
        return Opened::No;
    case Outcome::EditRefused:
        // The refusal is reported here, and the caller returns to the record instead of the
        // dialog.
        reportRefusedSave(*r.error);
        return Opened::EditRefused;
    case Outcome::OpenFailed:
    case Outcome::BindFailed:
        msg::box(r.error->description());
        return Opened::No;
    case Outcome::RollbackFailed:
        // Both the failure and the failed reopening of the previous database are shown.
        msg::box(r.error->description()
                 + u"\n\nÖnceki veritabanı da yeniden açılamadı; kayıtlar gösterilemiyor. "
                   u"Başka bir veritabanı seçin.\n"_s
                 + r.rollbackError->description());
        return Opened::No;
    }
    // The globals and the status panel change only once the open has succeeded.
    g::vt = r.database;
    g::vtdosyasi = path;
    m_ui.stbar->setPanelText(Form1Controls::DatabasePanel, u"Veritabanı Dosyası = "_s + g::vtdosyasi);
    return Opened::Yes;
}
