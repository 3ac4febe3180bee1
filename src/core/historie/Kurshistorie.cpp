#include "historie/Kurshistorie.h"

#include "common/Formats.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace ww {

namespace {

bool ohneKurs(const QString& isin, const QDate& tag, double kurs) {
    return isin.trimmed().isEmpty() || !(kurs > 0) || !tag.isValid();
}

} // namespace

void kursMerken(Database& db, const QString& isin, const QDate& tag, double kurs) {
    if (ohneKurs(isin, tag, kurs))
        return;
    Kursmerker(db).merken(isin, tag, kurs);
}

Kursmerker::Kursmerker(Database& db) {
    if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return;
    // Replaces the day's price in place: the row keeps its id, so the undo
    // history records one update, not a delete and an insert.
    m_st = std::make_unique<Statement>(
        db, QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES (:ISIN, :Datum, :Kurs) "
                           "ON CONFLICT (isin, datum) DO UPDATE SET kurs = excluded.kurs;"));
    m_isin = m_st->parameterIndex(QStringLiteral(":ISIN"));
    m_datum = m_st->parameterIndex(QStringLiteral(":Datum"));
    m_kurs = m_st->parameterIndex(QStringLiteral(":Kurs"));
}

Kursmerker::~Kursmerker() = default;

void Kursmerker::merken(const QString& isin, const QDate& tag, double kurs) {
    if (!m_st || ohneKurs(isin, tag, kurs))
        return;
    m_st->reset();
    m_st->bindText(m_isin, isin);
    m_st->bindText(m_datum, storedDate(tag));
    m_st->bindReal(m_kurs, kurs);
    m_st->step();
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
