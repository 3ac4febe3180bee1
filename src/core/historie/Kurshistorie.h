#pragma once

#include <memory>
#include <QDate>
#include <QString>
#include <vector>

namespace ww {

class Database;
class Statement;

struct KursPunkt {
    QDate datum;
    double kurs = 0;
};

// Keeps a stored price in `kurshistorie`: the last price of the day wins
// (INSERT OR REPLACE on isin and day). Runs in the caller's transaction. No
// ISIN or a price ≤ 0 (or not a number) stores nothing, nor does a book
// without the table. Throws DbError.
void kursMerken(Database& db, const QString& isin, const QDate& tag, double kurs);

// Keeps a price of 0 typed by hand: a total loss, from which day on the
// value history values the security at nothing. A fetch that failed stores
// 0 as well, but with no price time, and keeps nothing (kursMerken).
void nullkursMerken(Database& db, const QString& isin, const QDate& tag);

// kursMerken for many prices in a row (a price path): the table is looked up
// once and one statement is bound by position for every price. Stores exactly
// what kursMerken stores.
class Kursmerker final {
public:
    explicit Kursmerker(Database& db);
    ~Kursmerker();
    Kursmerker(const Kursmerker&) = delete;
    Kursmerker& operator=(const Kursmerker&) = delete;
    void merken(const QString& isin, const QDate& tag, double kurs);
    // merken for each point of one security's path in turn, many points per
    // statement run: the same rows with the same ids, a day's later price
    // replacing its earlier one.
    void verlaufMerken(const QString& isin, const std::vector<KursPunkt>& punkte);

private:
    std::unique_ptr<Statement> m_st; // none for a book without the table
    int m_isin = 0, m_datum = 0, m_kurs = 0;
    Database* m_db = nullptr;
    std::unique_ptr<Statement> m_block; // many points in one statement, made when first needed
    std::vector<int> m_blockDatum, m_blockKurs;
};

// The kept prices of one security in date order, without those whose date
// is unreadable (lesbarerTag); empty for a book without the table.
std::vector<KursPunkt> kursVerlauf(Database& db, const QString& isin);

} // namespace ww
