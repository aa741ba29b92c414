#pragma once

#include "appwindows.h"

#include <QVariant>

class MyButton;
class QLineEdit;
class QPlainTextEdit;

// The add window's controls, found once in the loaded layout.
struct FrmEklemeControls {
    QLineEdit *bslk;        // the title
    QPlainTextEdit *sozler; // the lyrics
    // The other fields, in the order of their caption boxes txtbuton(0) .. txtbuton(9).
    QPlainTextEdit *yore, *turu1, *turu2, *kaynak, *derleyen, *soz, *muzik, *diger, *soyleyen, *aciklama;
    MyButton *ekle, *kapat;
};

// The add-record window: a new song typed into unbound boxes and stored by "Ekle"; the
// main window then shows every title and every record again.
class FrmEkleme : public appwindows::Window {
    Q_OBJECT
public:
    explicit FrmEkleme(QWidget *parent = nullptr);

    // Null for the empty text, else veri unchanged.
    static QVariant ToNull(const QVariant &veri);

    void ekle_Click();
    void kapat_Click();

private:
    FrmEklemeControls m_ui{};
};
