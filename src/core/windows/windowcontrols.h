#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <variant>

// Finding a window's controls once in its loaded layout, and what the window says when the
// layout cannot make it.
namespace windowcontrols {

// Looks each control up by name and kind; the names missing or of another kind are kept.
class Finder {
public:
    explicit Finder(QWidget *form)
        : m_form(form)
    {
    }

    template <typename T>
    void operator()(T *&slot, const QString &name)
    {
        slot = m_form->findChild<T *>(name);
        if (!slot)
            m_missing << name;
    }

    // A control array: name(i) for each index i, as "Combo(0)" .. "Combo(6)".
    template <typename T, size_t N>
    void operator()(std::array<T *, N> &array, const QString &name)
    {
        for (size_t i = 0; i < N; ++i)
            (*this)(array[i], name + u'(' + QString::number(i) + u')');
    }

    const QStringList &missing() const { return m_missing; }

    // The controls found, or the names missing.
    template <typename Controls>
    std::variant<Controls, QStringList> result(const Controls &controls) const
    {
        if (!m_missing.isEmpty())
            return m_missing;
        return controls;
    }

private:
    QWidget *m_form;
    QStringList m_missing;
};

// The text shown when a layout lacks controls or did not load whole: lead, then the
// missing names and the loader's own problems, then what to do.
QString failure(const QString &lead, const QStringList &missing, const QStringList &loaderProblems);

// The lead of a secondary window's failure, naming the window by its title.
QString windowLead(const QString &title);

} // namespace windowcontrols
