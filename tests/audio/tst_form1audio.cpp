/*
 * Drives the main form through ArchiveFixture to test its music slots: the drop-down lists built
 * from files under the folder typed into mp3yol0, the read-only path boxes mp3yol1 to mp3yol4 that
 * a list choice fills and the record saves, the folder and file dialogs the fixture answers from a
 * queue, and real playback through the form's player with a test mixer. Each test method starts
 * its own fixture on a fresh archive holding two songs, Gurbet Elde shown first and Sevda next.
 * Results are read back from the widgets, from the fixture's dialogCalls, dialogs and boxes
 * records, and straight from the archive database through field().
 */
#include "archivefixture.h"
#include "audiotestenv.h"

#include "database.h"
#include "datacontrol.h"
#include "dropdowncombo.h"
#include "form1.h"
#include "globals.h"
#include "mybutton.h"
#include "player.h"
#include "recordset.h"
#include "ruvslider.h"
#include "statusbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// The fixed entry every slot list starts with, ahead of any file found. A list with no matching
// file holds only this entry. Moving onto it from a file entry opens the file dialog instead of
// choosing a path.
const QString kFirst = u"Aradığım Listede Yok..."_s;

// Creates an empty file, making its parent folders first. The list building only looks at names,
// so no content is needed.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

// Finds a control on the form by object name. A missing control stops the whole run with qFatal,
// because every later step would dereference the null pointer.
template <typename T>
T *child(Form1 *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Reads a combo's entries in order without opening it, so reading the list does not trigger a
// rebuild.
QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Opens the slot's list as the user does and closes it again.
QStringList dropDown(Form1 *w, int n)
{
    // The tests rely on this open to rebuild the entries from the current music folder and
    // extension box. Hiding the popup again leaves the combo closed, so later key presses act on a
    // closed list.
    auto *list = child<DropDownCombo>(w, u"sec%1"_s.arg(n));
    list->showPopup();
    list->hidePopup();
    return items(list);
}

// Reads the column from the archive file rather than the form, so it shows what was actually
// saved. A title with no record gives a null QString.
QString field(const QString &archive, const QString &title, const QString &name)
{
    auto vt = db::Database::open(archive);
    auto rs = vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Başlık = ?"_s, {title});
    return rs->eof() ? QString() : rs->text(name);
}

// A real left click at the centre, so the button's own mouse handling runs and not just a clicked
// signal.
void clickButton(Form1 *w, const QString &name)
{
    auto *b = child<MyButton>(w, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

} // namespace

// Keeps one music folder for the whole class: initTestCase fills it once, and playback and
// unplayableFiles add files that stay for the tests after them.
class TestForm1Audio : public QObject {
    Q_OBJECT
private:
    // The archive the current test's fixture made; field() and the direct database checks reopen
    // it by this path.
    QString m_archive;
    QTemporaryDir m_music;

    // The archive lists Gurbet Elde before Sevda, so moveNext goes from the first to the second.
    // Returns false when the form did not start, which the callers turn into a failed QVERIFY.
    bool start(ArchiveFixture &f)
    {
        m_archive = f.makeArchive(u"arşiv.qel"_s, {Song{u"Gurbet Elde"_s, {}}, Song{u"Sevda"_s, {}}}, {u"G"_s, u"S"_s});
        f.makeSettings(m_archive);
        return f.start();
    }

private slots:
    // folderChooser checks that a dialog choice sets this global, so a value left from an earlier
    // test would hide a failure.
    void init() { g::secilenklasor.clear(); }

    void initTestCase()
    {
        // Sixty files, 00 to 59 (two digits, zero padded), in the Alt subfolder, all carrying the
        // word Gurbet. With the wma that makes 61 matches for the first song, while candidateLists
        // expects 51 entries: kFirst plus 50 files. The list is therefore cut at 50 files, and the
        // subfolder shows that the walk goes below the top folder.
        for (int i = 0; i < 60; ++i)
            touch(m_music.filePath(u"Alt/%1 Gurbet.mp3"_s.arg(i, 2, 10, QChar(u'0'))));
        touch(m_music.filePath(u"Gurbet Elde.wma"_s));
        // The upper-case .WAV and the lower-case sevda check that neither the extension nor the
        // title word is matched by case.
        touch(m_music.filePath(u"sevda türküsü.WAV"_s));
    }

    void candidateLists()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        // The first song's words match the wma and the sixty Alt files.
        QCOMPARE(child<QLineEdit>(w, u"Text3"_s)->text(), u"Gurbet Elde"_s);
        child<QLineEdit>(w, u"mp3yol0"_s)->setText(m_music.path());

        QStringList list = dropDown(w, 1);
        // Worked count: 61 matching files are capped to 50, and kFirst makes 51. The wma is the
        // first file entry.
        QCOMPARE(list.size(), 51);
        QCOMPARE(list.value(0), kFirst);
        QCOMPARE(list.value(1), m_music.path() + u"/Gurbet Elde.wma"_s);
        // Another slot's list rebuilds the same index.
        QCOMPARE(dropDown(w, 3), list);
        // Building the lists raised no message box.
        QVERIFY(f.boxes.isEmpty());

        // A choice in view mode goes into the locked box and is saved with the record.
        auto *sec1 = child<DropDownCombo>(w, u"sec1"_s);
        auto *box1 = child<QLineEdit>(w, u"mp3yol1"_s);
        // Read-only in view mode, so only a list choice can change the box.
        QVERIFY(box1->isReadOnly());
        // Down on the closed list moves from kFirst to the first file and writes it into box1
        // without asking the file dialog.
        QTest::keyClick(sec1, Qt::Key_Down);
        QCOMPARE(box1->text(), list.value(1));
        QCOMPARE(f.dialogCalls, 0);
        // Leaving the record makes the form save it; field() then finds the chosen path in mp3_1
        // of the first song.
        w->data1()->recordset()->moveNext();
        QCOMPARE(field(m_archive, u"Gurbet Elde"_s, u"mp3_1"_s), list.value(1));

        // Editable slots take no typed text as an item.
        auto *sec2 = child<DropDownCombo>(w, u"sec2"_s);
        QVERIFY(sec2->isEditable());
        // An editable QComboBox normally inserts typed text as a new item on Return. The unchanged
        // list shows that this form refuses to do so.
        const QStringList offered = dropDown(w, 2);
        QTest::keyClicks(sec2->lineEdit(), u"yazilan"_s);
        QTest::keyClick(sec2->lineEdit(), Qt::Key_Return);
        QCOMPARE(items(sec2), offered);

        // No file holds a word of this title.
        QCOMPARE(child<QLineEdit>(w, u"Text3"_s)->text(), u"Sevda"_s);
        // The list still holds the former song's files: a wheel turned over it in passing
        // chooses none of them.
        QVERIFY(!sec1->hasFocus());
        // One downward wheel notch: local and global position inside the combo, no pixel delta, an
        // angle delta of -120, no buttons or modifiers, and not inverted.
        QWheelEvent wheel(QPointF(5, 5), sec1->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sec1, &wheel);
        QCOMPARE(box1->text(), QString());
        // uz2 holds the extension the lists look for. With mp4 nothing matches and only kFirst is
        // left. With wav the Sevda file matches even though its .WAV is upper case.
        child<QLineEdit>(w, u"uz2"_s)->setText(u"mp4"_s);
        QCOMPARE(dropDown(w, 1), QStringList{kFirst});
        child<QLineEdit>(w, u"uz2"_s)->setText(u"wav"_s);
        QCOMPARE(dropDown(w, 1), (QStringList{kFirst, m_music.path() + u"/sevda türküsü.WAV"_s}));

        // An empty music folder walks nothing.
        child<QLineEdit>(w, u"mp3yol0"_s)->setText(QString());
        QCOMPARE(dropDown(w, 1), QStringList{kFirst});
    }

    // Three keys on the closed sec1, Down on the editable sec2, and key 0 standing for one wheel
    // notch.
    void closedListChoosesForTheShownSong_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << u"sec1"_s << int(Qt::Key_Down);
        QTest::newRow("PageDown") << u"sec1"_s << int(Qt::Key_PageDown);
        QTest::newRow("End") << u"sec1"_s << int(Qt::Key_End);
        QTest::newRow("Down, editable slot") << u"sec2"_s << int(Qt::Key_Down);
        QTest::newRow("wheel") << u"sec1"_s << 0;
    }

    // The list is built on one song, the record moves on; a key (or the wheel) on the
    // closed list chooses only from the shown song's files.
    void closedListChoosesForTheShownSong()
    {
        QFETCH(QString, slot);
        QFETCH(int, key);
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        child<QLineEdit>(w, u"mp3yol0"_s)->setText(m_music.path());
        // The slot number is the last character of the name: sec2 gives 2, which selects box
        // mp3yol2 and column mp3_2.
        const int n = slot.right(1).toInt();
        auto *list = child<DropDownCombo>(w, slot);
        auto *box = child<QLineEdit>(w, u"mp3yol%1"_s.arg(n));
        // Built while Gurbet Elde is shown, so the list holds that song's 51 entries when the
        // record moves on.
        QCOMPARE(dropDown(w, n).size(), 51);
        w->data1()->recordset()->moveNext();
        QCOMPARE(child<QLineEdit>(w, u"Text3"_s)->text(), u"Sevda"_s);
        // Tabbed to: the list gets the focus and stays closed.
        w->activateWindow();
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());

        // Zero is the wheel row.
        if (key) {
            QTest::keyClick(list, Qt::Key(key));
        } else {
            QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
        const QString sevda = m_music.path() + u"/sevda türküsü.WAV"_s;
        // Whatever the key, the list is first rebuilt for Sevda as kFirst plus the one WAV. Down,
        // PageDown and End all land on that single file.
        QCOMPARE(items(list), (QStringList{kFirst, sevda}));
        QCOMPARE(box->text(), sevda);
        // Moving back saves the Sevda record. The first song's column staying empty shows the
        // choice went to the shown record, not to the record the list had been built for.
        w->data1()->recordset()->movePrevious();
        QCOMPARE(field(m_archive, u"Sevda"_s, u"mp3_%1"_s.arg(n)), sevda);
        QCOMPARE(field(m_archive, u"Gurbet Elde"_s, u"mp3_%1"_s.arg(n)), QString());
        QVERIFY(f.boxes.isEmpty());
    }

    // The first entry asks for the file; a cancel changes nothing, a pick is kept as chosen.
    void fileByHand()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        child<QLineEdit>(w, u"mp3yol0"_s)->setText(m_music.path());
        auto *sec4 = child<DropDownCombo>(w, u"sec4"_s);
        auto *box4 = child<QLineEdit>(w, u"mp3yol4"_s);
        // The first Down below overwrites this value, so the cancel is checked against the Down's
        // choice rather than this text.
        box4->setText(u"önceki.mp3"_s);
        dropDown(w, 4);
        QTest::keyClick(sec4, Qt::Key_Down);
        // A leading space before the name, a trailing space after .MP3 and an upper-case extension
        // must all survive unchanged. The file holds WAV data under an .MP3 name.
        const QString picked = m_music.path() + u"/Alt/ Şarkı.MP3 "_s;
        audiotest::writeWav(picked, 2000);
        // Answers are used in order: the first dialog gets an empty string, which acts as a
        // cancel, and the second gets the picked path.
        f.dialogAnswers = {QString(), picked};
        // Up from the first file onto kFirst is what opens the dialog.
        QTest::keyClick(sec4, Qt::Key_Up);
        QCOMPARE(f.dialogCalls, 1);
        QCOMPARE(f.dialogs.at(0).kind, fileopen::Request::Kind::OpenFile);
        QCOMPARE(f.dialogs.at(0).title, u"Dosya Aç"_s);
        QCOMPARE(f.dialogs.at(0).startFolder, m_music.path());
        QCOMPARE(f.dialogs.at(0).nameFilters,
                 (QStringList{u"Mpeg Audio Layer 3 (*.mp3)"_s, u"Microsoft Waveform Audio Files (*.wav)"_s,
                              u"Windows Media (*.wma)"_s}));
        QCOMPARE(box4->text(), m_music.path() + u"/Gurbet Elde.wma"_s); // the Down's choice
        // Back to a file and onto kFirst again asks a second time; this time the queued path is
        // kept.
        QTest::keyClick(sec4, Qt::Key_Down);
        QTest::keyClick(sec4, Qt::Key_Up);
        QCOMPARE(f.dialogCalls, 2);
        QCOMPARE(box4->text(), picked);

        // The path plays as it was picked.
        clickButton(w, u"Play4"_s);
        // Playback runs in real time, so both the state and a moving position are awaited for up
        // to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(w->player()->mediaPlayer()->playbackState(), QMediaPlayer::PlayingState, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(w->player()->mediaPlayer()->position() > 0, 10000);
        // The player source is exactly the picked path, spaces included.
        QCOMPARE(w->player()->mediaPlayer()->source(), QUrl::fromLocalFile(picked));
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(w->stbar()->panelText(3), QString()); // only slot 1 shows in panel 3
    }

    void folderChooser()
    {
        const QString a = m_music.filePath(u"Alt"_s);
        const QString b = m_music.path();
        {
            ArchiveFixture f;
            QVERIFY(start(f));
            Form1 *w = f.form();
            auto *box = child<QLineEdit>(w, u"mp3yol0"_s);
            box->setText(u"yazılan"_s);
            // With no answer queued, the fixture's dialog returns nothing, which the form treats
            // as a cancel.
            clickButton(w, u"Command1"_s); // cancelled before any choice
            QCOMPARE(box->text(), u"yazılan"_s);
            f.dialogAnswers = {a};
            clickButton(w, u"Command1"_s);
            // value(1) is the second request; the first was the cancelled one.
            QCOMPARE(f.dialogs.value(1).kind, fileopen::Request::Kind::Folder);
            QCOMPARE(f.dialogs.value(1).title, u"Klasör Seç..."_s);
            QCOMPARE(box->text(), a);
            // A dialog choice also sets the global chosen folder, not only the box.
            QCOMPARE(g::secilenklasor, a);
            box->setText(b);
            clickButton(w, u"Command1"_s); // cancelled after a choice: the typed folder stays
            // Three dialogs so far: a cancel, a choice, and a cancel.
            QCOMPARE(f.dialogCalls, 3);
            QCOMPARE(box->text(), b);
            f.stop(); // a typed folder is kept at close
            // Restarting reads the settings back from the archive, which shows what the close
            // wrote.
            QVERIFY(f.start());
            QCOMPARE(child<QLineEdit>(f.form(), u"mp3yol0"_s)->text(), b);
            f.dialogAnswers = {a};
            clickButton(f.form(), u"Command1"_s);
            // A chosen folder is saved at once, and shown again after a restart.
            auto vt = db::Database::open(m_archive);
            QCOMPARE(vt->openRecordset(u"ayarlar"_s)->text(u"yol"_s), a);
            f.stop();
            QVERIFY(f.start());
            QCOMPARE(child<QLineEdit>(f.form(), u"mp3yol0"_s)->text(), a);
        }
    }

    // Real playback of a file the test writes, with the volume through the test mixer.
    void playback()
    {
        const QString wav = m_music.filePath(u"çal ı.wav"_s);
        const QString other = m_music.filePath(u"öteki.wav"_s);
        audiotest::writeWav(wav, 4000);
        audiotest::writeWav(other, 4000);
        // Later mixer writes are recorded and read back through mixerWrites().
        audiotest::useTestMixer(0, 31);
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        // The QMediaPlayer is made on the first play, so none exists and no volume was written at
        // start-up.
        QCOMPARE(w->player()->mediaPlayer(), nullptr); // nothing made at start-up
        QVERIFY(audiotest::mixerWrites().isEmpty());

        child<QLineEdit>(w, u"mp3yol1"_s)->setText(wav);
        child<QLineEdit>(w, u"mp3yol2"_s)->setText(other);
        // Slot 4 gets a missing file but is never played here; it only has to stay out of the way.
        child<QLineEdit>(w, u"mp3yol4"_s)->setText(m_music.filePath(u"yok.mp3"_s));
        clickButton(w, u"Play1"_s);
        // The volume write happens during the click itself, so it is compared without waiting.
        QCOMPARE(audiotest::mixerWrites().constLast(), u"15 15"_s);
        // Panel 3 shows slot 1's path only after playback starts, so it is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(w->stbar()->panelText(3), wav, 10000);
        QMediaPlayer *mp = w->player()->mediaPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(mp->position() > 200, 10000);

        // Moving the volume slider writes the mixer at once.
        child<RuvSlider>(w, u"sldvolume"_s)->setValue(80);
        QCOMPARE(audiotest::mixerWrites().constLast(), u"24 24"_s);

        // The same button pauses and then resumes.
        clickButton(w, u"MyButton3"_s);
        QTRY_COMPARE(mp->playbackState(), QMediaPlayer::PausedState);
        clickButton(w, u"MyButton3"_s);
        QTRY_COMPARE(mp->playbackState(), QMediaPlayer::PlayingState);

        // Slot 2 replaces slot 1; panel 3 keeps slot 1's path.
        clickButton(w, u"Play2"_s);
        // The same QMediaPlayer object is reused for the new source.
        QCOMPARE(mp->source(), QUrl::fromLocalFile(other));
        QTRY_VERIFY_WITH_TIMEOUT(mp->position() > 100, 10000);
        QCOMPARE(w->stbar()->panelText(3), wav);

        // An empty slot changes nothing.
        const qsizetype writes = audiotest::mixerWrites().size();
        clickButton(w, u"Play3"_s);
        QCOMPARE(mp->source(), QUrl::fromLocalFile(other));
        QCOMPARE(audiotest::mixerWrites().size(), writes);

        // Stop clears both the source and panel 3.
        clickButton(w, u"stop"_s);
        QVERIFY(mp->source().isEmpty());
        QCOMPARE(w->stbar()->panelText(3), QString());

        // A missing file is said so, with its path; panel 3 stays empty.
        child<QLineEdit>(w, u"mp3yol1"_s)->setText(m_music.filePath(u"yok.mp3"_s));
        clickButton(w, u"Play1"_s);
        // The failure arrives asynchronously, hence the wait for exactly one box.
        QTRY_COMPARE(f.boxes.size(), 1);
        QVERIFY(f.boxes.at(0).text.contains(m_music.filePath(u"yok.mp3"_s)));
        QVERIFY(f.boxes.at(0).text.contains(u"Dosya bulunamadı:"_s));
        QCOMPARE(f.boxes.at(0).icon, msg::Icon::None);
        QCOMPARE(w->stbar()->panelText(3), QString());

        // Closing the window stops playback.
        clickButton(w, u"Play2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(mp->playbackState(), QMediaPlayer::PlayingState, 10000);
        // Compared without waiting: closing the window stops playback at once.
        w->close();
        QCOMPARE(mp->playbackState(), QMediaPlayer::StoppedState);
        // Detaches the test mixer so later tests write no volume into it.
        audiotest::useNoMixer();
    }

    void unplayableFiles_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "-": not made; "PNG": a picture; "WAV": a tone
        QTest::addColumn<QString>("locked");     // what the user may not read: "file" or "folder"
        QTest::addColumn<QString>("reason");     // the player's own text may follow in brackets
        const QString silent = u"Dosya açıldı ama içinde ses yok; bir resim ya da sessiz bir video olabilir."_s;
        // A few kilobytes of plain UTF-8 text under a .wav name.
        const QByteArray text = u"Bu bir metin dosyasıdır.\n"_s.toUtf8().repeated(400);

        // An empty locked value means no permission is removed for that row.
        const QString open;
        QTest::newRow("slot 1, missing")
            << 1 << u"yok.wav"_s << QByteArray("-") << open
            << u"Dosya bulunamadı: yolu yanlış olabilir ya da dosya taşınmış veya silinmiş."_s;
        QTest::newRow("slot 1, picture") << 1 << u"resim.mp3"_s << QByteArray("PNG") << open << silent;
        QTest::newRow("slot 2, picture") << 2 << u"resim.mp3"_s << QByteArray("PNG") << open << silent;
        QTest::newRow("empty") << 3 << u"boş.wav"_s << QByteArray() << open
                               << u"Dosya boş: içinde çalınacak ses yok."_s;
        QTest::newRow("text") << 1 << u"metin.wav"_s << text << open
                              << u"Dosya bir ses dosyası değil ya da biçimi tanınmıyor; bozuk olabilir."_s;
        QTest::newRow("unreadable") << 4 << u"kilitli.wav"_s << QByteArray("WAV") << u"file"_s
                                    << u"Dosyayı okuma izniniz yok."_s;
        // The file is there: the way to it is closed.
        QTest::newRow("in a closed folder")
            << 2 << u"kapalı/içeride.wav"_s << QByteArray("WAV") << u"folder"_s
            << u"Dosyaya ulaşılamıyor: bulunduğu klasörlerden birine girme izniniz yok."_s;
    }
    // Whatever slot fails, the message says why in a sentence of its own, the file played
    // before is closed and panel 3 no longer names it.
    void unplayableFiles()
    {
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, locked);
        QFETCH(QString, reason);
        // A good file is played in slot 1 first, so the test can show that the failure closes it
        // and clears panel 3.
        const QString wav = m_music.filePath(u"önce.wav"_s);
        audiotest::writeWav(wav, 4000);
        const QString bad = m_music.filePath(name);
        const QString folder = QFileInfo(bad).path();
        QVERIFY(QDir().mkpath(folder));
        // Files in the shared music folder outlive each row; removing them lets the missing row
        // really be missing and lets each row write its content fresh.
        QFile::remove(bad);
        if (content == "PNG") {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(bad, "PNG"));
        } else if (content == "WAV") {
            audiotest::writeWav(bad, 1000);
        } else if (content != "-") {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The path whose permissions are cleared: the file itself, its folder, or nothing.
        const QString shut = locked == u"file"_s ? bad : locked == u"folder"_s ? folder : QString();
        const auto permissions = QFile::permissions(shut);
        // Restores the saved permissions on every exit, including an early return from a failed
        // QVERIFY, so later rows and the temporary folder's removal can still reach the files.
        auto reopen = qScopeGuard([&] {
            if (!shut.isEmpty())
                QFile::setPermissions(shut, permissions);
        });
        if (!shut.isEmpty())
            QVERIFY(QFile::setPermissions(shut, {}));
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        child<QLineEdit>(w, u"mp3yol1"_s)->setText(wav);
        clickButton(w, u"Play1"_s);
        QTRY_COMPARE_WITH_TIMEOUT(w->stbar()->panelText(3), wav, 10000);

        child<QLineEdit>(w, u"mp3yol%1"_s.arg(slot))->setText(bad);
        {
            audiotest::PermissionsHold held; // root would read it all the same
            // Confirms the lock really took effect before the play is tried.
            if (!shut.isEmpty())
                QVERIFY(!QFile(bad).open(QIODevice::ReadOnly));
            clickButton(w, u"Play%1"_s.arg(slot));
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.boxes.size(), 1, 10000);
        const QString said = f.boxes.at(0).text;
        // The message is a heading line, then the path, then the reason, optionally followed by
        // the player's own text in brackets.
        const QString ours = u"Dosya çalınamadı:\n"_s + bad + u"\n"_s + reason;
        QVERIFY2(said == ours || (said.startsWith(ours + u" ("_s) && said.endsWith(u')')), qPrintable(said));
        QCOMPARE(w->stbar()->panelText(3), QString());
        QVERIFY(w->player()->mediaPlayer()->source().isEmpty());
        // After 200 ms, no late signal has refilled panel 3 or raised a second box.
        QTest::qWait(200);
        QCOMPARE(w->stbar()->panelText(3), QString());
        QCOMPARE(f.boxes.size(), 1);
    }

    // An engine failure is told in a plain box, and the list keeps what it held.
    void engineFailures()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        child<QLineEdit>(w, u"mp3yol0"_s)->setText(m_music.path());
        const QStringList before = dropDown(w, 1);
        QCOMPARE(before.size(), 51);
        // The table is dropped behind the form's back, so the next rebuild fails inside the
        // database engine.
        db::Database::open(m_archive)->executeNative(u"DROP TABLE muzik"_s);
        // The failed rebuild keeps the former 51 entries and raises one box that names the table.
        QCOMPARE(dropDown(w, 1), before);
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.at(0).icon, msg::Icon::None);
        QVERIFY(f.boxes.at(0).text.contains(u"muzik"_s));
    }
};

QEL_AUDIO_TEST_MAIN(TestForm1Audio)
#include "tst_form1audio.moc"
