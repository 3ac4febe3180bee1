#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ww {

class Database;

// The rows of one table whose date the program cannot read (lesbarerTag).
struct UnlesbareZeilen {
    QString tabelle;         // "konto", "orderbuch", …
    std::vector<qint64> ids; // ascending
};

// The rows of the tables whose dates the figures read (orders, bookings,
// positions, the value and the price history) that every figure leaves out
// because their date is unreadable; a table without such rows is not listed.
// Reads only; throws DbError.
std::vector<UnlesbareZeilen> unlesbareDaten(Database& db);

// One finding of `pruefen` per table of unreadable dates.
QStringList unlesbareDatenBefunde(Database& db);

// "den Buchungen (konto, id 3, 7)": the rows named for a message, at most
// ten ids, then how many more.
QString unlesbareZeilenText(const UnlesbareZeilen& z);

// "Ohne lesbares Datum ausgelassen: 1 Zeile(n) in den Buchungen (konto, id 5); …",
// the note after a run that left rows out; empty when it left none.
QString ausgelassenText(const std::vector<UnlesbareZeilen>& zeilen);

// Collects the unreadable rows of one table while a reader goes through it.
class UnlesbareSammlung final {
public:
    void merken(const QString& tabelle, qint64 id);
    bool leer() const { return m_zeilen.empty(); }
    // In the order of unlesbareDaten, each table's ids ascending.
    std::vector<UnlesbareZeilen> zeilen() const;

private:
    std::vector<UnlesbareZeilen> m_zeilen;
};

} // namespace ww
