/*
 * Implements the window for adding a song. Its add button checks the title and saves the main
 * window's pending edit. It then collects every box into field and text pairs and hands them to
 * newsong::add. On success the main window rebuilds its tree and rebinds its records. Each failure
 * shows a message and leaves this window open.
 */
#include "frm_ekleme.h"

#include "dberror.h"
#include "fieldtextedit.h"
#include "form1.h"
#include "globals.h"
#include "messagebox.h"
#include "mybutton.h"
#include "newsong.h"
#include "titleedit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

std::variant<FrmEklemeControls, QStringList> findControls(QWidget *form)
{
    FrmEklemeControls c{};
    windowcontrols::Finder need(form);
    need(c.bslk, u"bslk"_s);
    need(c.sozler, u"sozler"_s);
    need(c.yore, u"yore"_s);
    need(c.turu1, u"turu1"_s);
    need(c.turu2, u"turu2"_s);
    need(c.kaynak, u"kaynak"_s);
    need(c.derleyen, u"derleyen"_s);
    need(c.soz, u"soz"_s);
    need(c.muzik, u"muzik"_s);
    need(c.diger, u"diger"_s);
    need(c.soyleyen, u"soyleyen"_s);
    need(c.aciklama, u"aciklama"_s);
    need(c.ekle, u"ekle"_s);
    need(c.kapat, u"kapat"_s);
    return need.result(c);
}

} // namespace

FrmEkleme::FrmEkleme(QWidget *parent)
    : appwindows::Window(u"frm_ekleme"_s, parent)
{
    // When take fails, the constructor returns before connecting anything, so neither button
    // reacts.
    if (!take(findControls(this), m_ui))
        return;
    connect(m_ui.ekle, &MyButton::Click, this, &FrmEkleme::ekle_Click);
    connect(m_ui.kapat, &MyButton::Click, this, &FrmEkleme::kapat_Click);
}

QVariant FrmEkleme::ToNull(const QVariant &veri)
{
    return newsong::nullIfEmpty(veri);
}

void FrmEkleme::ekle_Click()
{
    const QString title = m_ui.bslk->text();
    // A non-empty problem text from titleedit stops the add before the database is touched.
    if (const QString problem = titleedit::titleProblem(title); !problem.isEmpty()) {
        msg::box(problem, msg::Icon::Critical);
        return;
    }
    // Without an open song database the click does nothing and shows no message.
    if (!g::vt)
        return;
    // The main window's pending edit first, so that nothing is rebuilt over it.
    if (g::anaform && !g::anaform->saveShownRecord())
        return;

    // The boxes in the order their fields are set.
    const std::pair<const char16_t *, const QPlainTextEdit *> boxes[] = {
        {u"Yöresi", m_ui.yore},          {u"Türü", m_ui.turu1},    {u"Derleyen", m_ui.derleyen},
        {u"KaynakKişi", m_ui.kaynak},    {u"Söz", m_ui.soz},       {u"Müzik", m_ui.muzik},
        {u"Söyleyenler", m_ui.soyleyen}, {u"Sözler", m_ui.sozler}, {u"Açıklama", m_ui.aciklama},
        {u"digerbilgiler", m_ui.diger},  {u"Türü2", m_ui.turu2},
    };
    QList<std::pair<QString, QString>> fields;
    for (const auto &[field, box] : boxes)
        fields.append({QString::fromUtf16(field), FieldTextEdit::text(box)});
    if (const auto e = newsong::add(*g::vt, title, fields)) {
        // A duplicate key is reported with the title named; any other error shows its own
        // description.
        if (e->number() == db::DuplicateKey)
            msg::box(u"[ "_s + title + u" ] adında bir kayıt zaten var!"_s, msg::Icon::Critical);
        else
            msg::box(e->description());
        return;
    }
    // songAdded runs only after the row was added, so a failure here shows the error while the new
    // song stays stored.
    try {
        if (g::anaform)
            g::anaform->songAdded();
    } catch (const db::Error &e) {
        msg::box(e.description());
        return;
    }
    msg::box(u"Kayıt başarıyla eklendi"_s);
}

void FrmEkleme::kapat_Click()
{
    close();
}
