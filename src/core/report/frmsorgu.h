#pragma once

#include "appwindows.h"
#include "reportquery.h"

#include <QPageLayout>
#include <array>

class DataGrid;
class DropDownCombo;
class MyButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
namespace db {
class DataControl;
}

// The report query window: criterion columns, a sort column, the SQL text with a preview
// of its rows, the page margins and the orientation of the report.
namespace frmsorgu {

// The window's controls, found once in the loaded layout; the arrays by their index.
struct Controls {
    db::DataControl *Data1;
    DataGrid *DBGrid1;
    QPlainTextEdit *txtsql;
    std::array<QLineEdit *, reportquery::kColumns> bslk;      // the columns' headers
    std::array<DropDownCombo *, reportquery::kColumns> Combo; // the operators
    std::array<QLineEdit *, reportquery::kColumns> kriter;    // the criterion texts
    std::array<QRadioButton *, reportquery::kColumns> siralama;
    std::array<QLineEdit *, 4> marj;   // top, bottom, left, right
    QCheckBox *option1, *option2;      // portrait, landscape
    std::array<MyButton *, 3> buttons; // MyButton1 .. MyButton3: Sorgula, Raporu Göster, Kapat
};

class Window : public appwindows::Window {
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Binds the preview to the song database; false when it cannot be opened (reported).
    bool Form_Load();

    db::DataControl *data1() const { return m_ui.Data1; }
    DataGrid *dbGrid1() const { return m_ui.DBGrid1; }
    QPlainTextEdit *txtsql() const { return m_ui.txtsql; }
    QComboBox *combo(int i) const;
    QLineEdit *kriter(int i) const { return m_ui.kriter[size_t(i)]; }
    QRadioButton *siralama(int i) const { return m_ui.siralama[size_t(i)]; }
    QLineEdit *marj(int i) const { return m_ui.marj[size_t(i)]; }
    QCheckBox *option1() const { return m_ui.option1; }
    QCheckBox *option2() const { return m_ui.option2; }
    MyButton *button(int i) const { return m_ui.buttons[size_t(i - 1)]; } // 1 Sorgula, 2 Raporu Göster, 3 Kapat
    QString countCaption() const;                                         // Data1's caption

    // The columns as typed.
    std::array<reportquery::Criterion, reportquery::kColumns> criteria() const;
    // Reads the orientation boxes as the report does: neither ticked ticks "Dikey".
    QPageLayout::Orientation orientation();

    void MyButton1_Click();
    void MyButton2_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void connectControls();
    void nameColumn(size_t i);
    void Combo_Click(int i);
    void siralama_Click(int i);
    void setCountCaption(const QString &text);
    void clearPreview();

    Controls m_ui{};
    QLabel *m_data1Caption = nullptr;
};

// Loads the window anew and shows it modally; a layout that cannot make the window or a
// song database that cannot be opened is reported and nothing shows.
void show(QWidget *parent);

} // namespace frmsorgu
