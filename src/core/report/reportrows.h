#pragma once

#include <QString>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

// One song as the report prints it.
struct ReportRow {
    QString baslik;
    QString yoresi;
    QString info; // the credits line
    QString sozler;
};

namespace report {

// A report's rows in their order. Rows read from a statement are kept in a temporary file
// that no other program sees and that goes with the last copy; memory holds the place of
// every 64th row only, so that a report of any length costs little memory. Copies share
// their rows; one thread at a time uses them.
class Rows {
public:
    Rows();
    // Rows already in memory.
    Rows(std::vector<ReportRow> rows); // implicit: a list of rows is a report's rows
    // An empty store in a temporary file; null with the reason in *error when none can be made.
    static std::optional<Rows> spooled(QString *error);

    size_t size() const;
    bool empty() const { return size() == 0; }
    // Row i (below size()); an empty row when the file can no longer be read.
    ReportRow at(size_t i) const;
    ReportRow operator[](size_t i) const { return at(i); }
    // Bytes the rows take in their file.
    qint64 bytes() const;

    // Adds a row at the end; false when the file cannot be written.
    bool append(const ReportRow &row);
    // Shows `info` as the credits line of row i.
    void setInfo(size_t i, const QString &info);

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ReportRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ReportRow;
        const_iterator(const Rows *rows, size_t i)
            : m_rows(rows)
            , m_i(i)
        {
        }
        ReportRow operator*() const { return m_rows->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const Rows *m_rows;
        size_t m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Store;
    std::shared_ptr<Store> d;
};

} // namespace report
