#include "historie/Kurshistorie.h"

#include "common/Formats.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace ww {

void kursMerken(Database& db, const QString& isin, const QDate& tag, double kurs) {
    if (isin.trimmed().isEmpty() || !(kurs > 0) || !tag.isValid())
        return;
    if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return;
    // Replaces the day's price in place: the row keeps its id, so the undo
    // history records one update, not a delete and an insert.
    db.exec(QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:ISIN, :Datum, :Kurs) "
                           "ON CONFLICT (isin, datum) DO UPDATE SET kurs = excluded.kurs;"),
            {{QStringLiteral(":ISIN"), isin},
             {QStringLiteral(":Datum"), storedDate(tag)},
             {QStringLiteral(":Kurs"), kurs}});
}

std::vector<KursPunkt> kursVerlauf(Database& db, const QString& isin) {
    std::vector<KursPunkt> result;
    if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return result;
    Statement st(db,
                 QStringLiteral("SELECT datum, kurs FROM kurshistorie WHERE isin = :ISIN ORDER BY datum;"));
    st.bind(QStringLiteral(":ISIN"), isin);
    while (st.step())
        result.push_back({parseStoredDate(st.text(0)), st.real(1)});
    return result;
}

} // namespace ww
