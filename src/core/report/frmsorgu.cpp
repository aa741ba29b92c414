/*
 * Runs the report query window. The constructor finds the controls and wires them, and show then
 * calls Form_Load, which binds Data1 read-only to the song database. Sorgula (MyButton1) builds
 * SQL from the column criteria and the shared sort clause g::siralamasql, writes it to txtsql and
 * previews its rows in the grid. Raporu Göster (MyButton2) reads txtsql back, checks the statement
 * and the margins, loads the rows and opens the print preview, so it needs Sorgula to have filled
 * txtsql first.
 */
#include "frmsorgu.h"

#include "appwindows.h"
#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "dberror.h"
#include "dropdowncombo.h"
#include "fieldtextedit.h"
#include "fonksiyon.h"
#include "formloader.h"
#include "globals.h"
#include "messagebox.h"
#include "mybutton.h"
#include "recordset.h"
#include "report.h"
#include "reportstatement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace frmsorgu {

namespace {

std::variant<Controls, QStringList> findControls(QWidget *form)
{
    Controls c{};
    windowcontrols::Finder need(form);
    need(c.Data1, u"Data1"_s);
    need(c.DBGrid1, u"DBGrid1"_s);
    need(c.txtsql, u"txtsql"_s);
    need(c.bslk, u"bslk"_s);
    need(c.Combo, u"Combo"_s);
    need(c.kriter, u"kriter"_s);
    // The sort buttons are found under the name "sıralama", spelled with the dotless ı, although
    // the struct field is siralama.
    need(c.siralama, u"sıralama"_s);
    need(c.marj, u"marj"_s);
    need(c.option1, u"option1"_s);
    need(c.option2, u"option2"_s);
    for (size_t i = 0; i < c.buttons.size(); ++i)
        need(c.buttons[i], u"MyButton%1"_s.arg(i + 1));
    return need.result(c);
}

} // namespace

Window::Window(QWidget *parent)
    : appwindows::Window(u"frmsorgu"_s, parent,
                         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint)
{
    // Escape closes it, as the close box does.
    setClosesOnEscape(true);
    // Signals are connected only when take accepts the found controls. When layoutFailure() is not
    // empty, show skips Form_Load and passes the window to openModal as it is.
    if (take(findControls(this), m_ui))
        connectControls();
}

void Window::connectControls()
{
    // The grid shows whatever record source Data1 is given, so each preview needs only a Data1
    // refresh.
    m_ui.DBGrid1->setDataControl(m_ui.Data1);

    // The data control's bar, which shows its caption.
    if (const ControlSpec *c = layout().control(u"Data1"_s)) {
        // The label exists only when the layout describes Data1; otherwise m_data1Caption stays
        // null, and setCountCaption checks for that.
        m_data1Caption = new QLabel(this);
        m_data1Caption->setObjectName(u"Data1.caption"_s);
        m_data1Caption->setGeometry(c->pixels());
        m_data1Caption->setFrameShape(QFrame::Panel);
        m_data1Caption->setFrameShadow(QFrame::Sunken);
        m_data1Caption->setFont(FormLoader::font(c->font, font()));
        m_data1Caption->setAlignment(Qt::AlignCenter);
    }

    for (int i = 0; i < reportquery::kColumns; ++i) {
        // The operator box covers the header's lower part.
        m_ui.bslk[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The header text is read once here, so the description gives the header as the layout
        // loaded it.
        nameColumn(size_t(i));
        // Only a choice from the list is a Click; a typed text stays as written.
        connect(m_ui.Combo[size_t(i)], &QComboBox::activated, this, [this, i] { Combo_Click(i); });
        // A sort click replaces g::siralamasql, which the next Sorgula puts into the statement.
        connect(m_ui.siralama[size_t(i)], &QRadioButton::clicked, this, [this, i] { siralama_Click(i); });
    }

    // The orientation boxes untick each other when the mouse goes down on them.
    for (QCheckBox *box : {m_ui.option1, m_ui.option2})
        box->installEventFilter(this);
    connect(m_ui.buttons[0], &MyButton::Click, this, &Window::MyButton1_Click);
    connect(m_ui.buttons[1], &MyButton::Click, this, &Window::MyButton2_Click);
    // The third button closes the dialog directly; with WA_DeleteOnClose set by show, the window
    // is then deleted.
    connect(m_ui.buttons[2], &MyButton::Click, this, &QDialog::close);
    // Tracking delivers mouseMoveEvent without a held button, so any move over the window closes
    // the value tip.
    setMouseTracking(true);
}

Window::~Window()
{
    // The children go after this part of the window: their signals must no longer reach it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// A screen reader names the column's controls by its number and describes them by its header.
void Window::nameColumn(size_t i)
{
    // Columns are numbered from 1 for the reader: index 0 is named "1. ölçüt".
    const QString n = QString::number(i + 1);
    const QString header = m_ui.bslk[i]->text();
    const std::pair<QWidget *, QString> names[] = {
        {m_ui.Combo[i], n + u". ölçütün işleci"_s},
        {m_ui.kriter[i], n + u". ölçüt"_s},
        {m_ui.siralama[i], n + u". sıralama: "_s + m_ui.siralama[i]->text()},
    };
    for (const auto &[control, name] : names) {
        control->setAccessibleName(name);
        control->setAccessibleDescription(header);
    }
}

QComboBox *Window::combo(int i) const
{
    return m_ui.Combo[size_t(i)];
}

bool Window::Form_Load()
{
    // Each load resets the sort to column 0's clause.
    g::siralamasql = reportquery::sortClause(0);
    try {
        // The preview reads the song database through a connection of its own.
        db::Database::open(g::vtdosyasi);
        m_ui.Data1->setDatabaseName(g::vtdosyasi);
        // The preview only reads; MyButton1 sets its record source from the typed text.
        m_ui.Data1->setReadOnly(true);
        m_ui.Data1->refresh();
        // Criteria are typed: a pattern or value past the report's bounds is refused.
        if (m_ui.Data1->database())
            report::limitTypedStatements(*m_ui.Data1->database());
    } catch (const db::Error &e) {
        msg::box(e.description());
        // A false return makes show delete the window without opening it.
        return false;
    }
    return true;
}

QString Window::countCaption() const
{
    return m_ui.Data1->caption();
}

void Window::setCountCaption(const QString &text)
{
    // Data1's caption is the value countCaption reads back; the label only mirrors it.
    m_ui.Data1->setCaption(text);
    if (m_data1Caption)
        m_data1Caption->setText(text);
}

std::array<reportquery::Criterion, reportquery::kColumns> Window::criteria() const
{
    std::array<reportquery::Criterion, reportquery::kColumns> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {m_ui.Combo[i]->currentText(), m_ui.kriter[i]->text()};
    return out;
}

void Window::Combo_Click(int i)
{
    // Choosing "Hepsi" empties the criterion text, since that operator compares nothing.
    if (m_ui.Combo[size_t(i)]->currentText() == u"Hepsi"_s)
        m_ui.kriter[size_t(i)]->clear();
}

void Window::siralama_Click(int i)
{
    const QString clause = reportquery::sortClause(i);
    // An empty clause leaves the previous sort in place.
    if (!clause.isEmpty())
        g::siralamasql = clause;
}

// The grid and the count show no rows.
void Window::clearPreview()
{
    setCountCaption({});
    // Errors are swallowed here because the caller is already reporting a failure.
    try {
        m_ui.Data1->setRecordSource({});
        m_ui.Data1->refresh();
    } catch (const db::Error &) {
        // Nothing is written: the grid keeps its last rows until the next preview replaces them.
    }
}

void Window::MyButton1_Click()
{
    // Each Sorgula rewrites txtsql from the columns, so any hand edits to the SQL are lost.
    m_ui.txtsql->setPlainText(reportquery::build(criteria(), g::siralamasql));
    try {
        m_ui.Data1->setRecordSource(FieldTextEdit::text(m_ui.txtsql));
        m_ui.Data1->refresh();
    } catch (const db::Error &e) {
        // The grid and the count are emptied before the message, so no stale rows stand beside the
        // error.
        clearPreview();
        msg::box(report::failureText(e));
        return;
    }
    db::Recordset *rs = m_ui.Data1->recordset();
    // bof and eof together mean the statement returned no rows.
    if (!rs || (rs->bof() && rs->eof())) {
        setCountCaption({});
        msg::box(u"Kayıt bulunamadı!"_s);
        return;
    }
    // A result of 12 rows shows "Kayıt Sayısı: 12".
    setCountCaption(u"Kayıt Sayısı: "_s + QString::number(rs->recordCount()));
}

QPageLayout::Orientation Window::orientation()
{
    if (!m_ui.option1->isChecked() && !m_ui.option2->isChecked())
        m_ui.option1->setChecked(true);
    // When both boxes are ticked, option1 (portrait) wins.
    return m_ui.option1->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void Window::MyButton2_Click()
{
    QString unreadable;
    g::raporsql = fonksiyon::jokercevir(FieldTextEdit::text(m_ui.txtsql), &unreadable);
    // An empty converted statement is read as Sorgula not yet having been run.
    if (g::raporsql.isEmpty()) {
        msg::box(u"Öncelikle Sorgula işlemini yapmalısınız!"_s);
        return;
    }
    if (!unreadable.isEmpty()) {
        msg::box(unreadable);
        return;
    }
    // The statement is checked against the database before the margins, so a refused statement is
    // reported first.
    if (const QString refusal = reportstatement::check(g::vtdosyasi, g::raporsql); !refusal.isEmpty()) {
        msg::box(refusal);
        return;
    }
    const QPageLayout::Orientation o = orientation();
    std::array<QString, 4> texts;
    for (int i = 0; i < 4; ++i)
        texts[size_t(i)] = m_ui.marj[size_t(i)]->text();
    const QSizeF page = report::pageTwips(o);
    reportquery::Margins margins;
    // The margins in top, bottom, left, right order are checked against the page's twip size for
    // this orientation; on success they are written to margins.
    if (const QString why = reportquery::checkMargins(texts, page.width(), page.height(), &margins); !why.isEmpty()) {
        msg::box(why);
        return;
    }
    try {
        // A false return stops the report without a message from this method.
        if (!fonksiyon::girismoduyaz(this))
            return;
    } catch (const db::Error &e) {
        msg::box(report::failureText(e));
        return;
    }
    const report::Loaded loaded = report::loadRowsShowingProgress(this, g::vtdosyasi, g::raporsql);
    // A cancelled load says nothing.
    if (loaded.cancelled)
        return;
    if (loaded.failure) {
        msg::box(*loaded.failure);
        return;
    }
    QString why;
    if (!report::preview(this, loaded.rows, margins, o, &why))
        msg::box(why);
}

bool Window::eventFilter(QObject *watched, QEvent *e)
{
    // The other box is cleared before the pressed box handles the press. A click on an already
    // ticked box unticks it on release, leaving neither ticked, and orientation() reads that as
    // portrait.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_ui.option1)
            m_ui.option2->setChecked(false);
        else if (watched == m_ui.option2)
            m_ui.option1->setChecked(false);
    }
    // The base filter does not swallow the event, so the box still toggles itself.
    return QDialog::eventFilter(watched, e);
}

void Window::mouseMoveEvent(QMouseEvent *e)
{
    appwindows::closeValueTip();
    QDialog::mouseMoveEvent(e);
}

void show(QWidget *parent)
{
    auto *w = new Window(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The window is deleted by hand because a failed load never opens it, so WA_DeleteOnClose
    // would never fire.
    if (w->layoutFailure().isEmpty() && !w->Form_Load()) {
        delete w;
        return;
    }
    appwindows::openModal(w);
}

} // namespace frmsorgu
