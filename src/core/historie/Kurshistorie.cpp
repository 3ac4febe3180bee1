/*
 * Writes day prices into `kurshistorie` and reads one security's series back. The writers share
 * one upsert text, whether they store a single price, repeat a prepared statement or send a block
 * of points. Kursmerker looks for the table in its constructor and holds no statement without it,
 * which makes its methods do nothing. No transaction is opened here, so whether a run of prices is
 * kept as a whole is up to the caller.
 */
#include "historie/Kurshistorie.h"

#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "db/Database.h"
#include "db/Schema.h"

namespace ww {

namespace {

// The test is !(kurs > 0) rather than kurs <= 0 because every comparison with NaN is false, and
// NaN must be refused too.
bool ohneKurs(const QString& isin, const QDate& tag, double kurs) {
    return isin.trimmed().isEmpty() || !(kurs > 0) || !tag.isValid();
}

// Points per statement of verlaufMerken: a price path of ten years has about
// 520; each statement run costs about as much as a few rows.
constexpr int kBlock = 64;

const QString kEinfuegen = QStringLiteral("INSERT INTO kurshistorie (isin, datum, kurs) VALUES ");
// SQLite accepts this conflict target only if a unique index or primary key covers isin and datum;
// excluded.kurs is the price of the row being inserted.
const QString kKonflikt = QStringLiteral(" ON CONFLICT (isin, datum) DO UPDATE SET kurs = excluded.kurs;");

// One ISIN, then a day and a price for each point: :D0, :K0, :D1, :K1, ...
QString blockSql() {
    // A named parameter counts once however often it appears, so a block has 1 + 2 * 64 = 129
    // parameters and the ISIN is bound once per run.
    QString sql = kEinfuegen;
    for (int i = 0; i < kBlock; ++i)
        sql += QStringLiteral("%1(:ISIN, :D%2, :K%2)").arg(i == 0 ? QString() : QStringLiteral(", ")).arg(i);
    return sql + kKonflikt;
}

} // namespace

void kursMerken(Database& db, const QString& isin, const QDate& tag, double kurs) {
    // Checked here as well as in merken, so that a refused price costs neither the table lookup
    // nor preparing a statement.
    if (ohneKurs(isin, tag, kurs))
        return;
    Kursmerker(db).merken(isin, tag, kurs);
}

// Cannot go through kursMerken, since ohneKurs refuses a price of 0; the checks of ISIN, day and
// table are therefore repeated here.
void nullkursMerken(Database& db, const QString& isin, const QDate& tag) {
    if (isin.trimmed().isEmpty() || !tag.isValid() || !tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return;
    db.exec(kEinfuegen + QStringLiteral("(:ISIN, :Datum, 0)") + kKonflikt,
            {{QStringLiteral(":ISIN"), isin}, {QStringLiteral(":Datum"), storedDate(tag)}});
}

Kursmerker::Kursmerker(Database& db) : m_db(&db) {
    if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return;
    // Replaces the day's price in place: the row keeps its id, so the undo
    // history records one update, not a delete and an insert.
    m_st = std::make_unique<Statement>(db, kEinfuegen + QStringLiteral("(:ISIN, :Datum, :Kurs)") + kKonflikt);
    m_isin = m_st->parameterIndex(QStringLiteral(":ISIN"));
    m_datum = m_st->parameterIndex(QStringLiteral(":Datum"));
    m_kurs = m_st->parameterIndex(QStringLiteral(":Kurs"));
}

Kursmerker::~Kursmerker() = default;

void Kursmerker::merken(const QString& isin, const QDate& tag, double kurs) {
    if (!m_st || ohneKurs(isin, tag, kurs))
        return;
    // SQLite takes new bindings only on a statement that was reset after its last step.
    m_st->reset();
    m_st->bindText(m_isin, isin);
    m_st->bindText(m_datum, storedDate(tag));
    m_st->bindReal(m_kurs, kurs);
    m_st->step();
}

void Kursmerker::verlaufMerken(const QString& isin, const std::vector<KursPunkt>& punkte) {
    if (!m_st)
        return;
    // Refused points are dropped before the blocks are cut, because a block statement binds all of
    // its 64 places and has no way to leave one out.
    std::vector<KursPunkt> gueltig;
    gueltig.reserve(punkte.size());
    for (const KursPunkt& p : punkte)
        if (!ohneKurs(isin, p.datum, p.kurs))
            gueltig.push_back(p);
    size_t i = 0;
    if (gueltig.size() >= size_t(kBlock)) {
        if (!m_block) {
            m_block = std::make_unique<Statement>(*m_db, blockSql());
            for (int j = 0; j < kBlock; ++j) {
                m_blockDatum.push_back(m_block->parameterIndex(QStringLiteral(":D%1").arg(j)));
                m_blockKurs.push_back(m_block->parameterIndex(QStringLiteral(":K%1").arg(j)));
            }
        }
        const int isinIndex = m_block->parameterIndex(QStringLiteral(":ISIN"));
        // With 520 valid points this loop runs 8 times and stores 512; the remaining 8 go through
        // merken below. Both keep the order of the path, on which the later price of a repeated
        // day depends.
        for (; i + size_t(kBlock) <= gueltig.size(); i += size_t(kBlock)) {
            m_block->reset();
            m_block->bindText(isinIndex, isin);
            for (size_t j = 0; j < size_t(kBlock); ++j) {
                m_block->bindText(m_blockDatum[j], storedDate(gueltig[i + j].datum));
                m_block->bindReal(m_blockKurs[j], gueltig[i + j].kurs);
            }
            m_block->step();
        }
    }
    for (; i < gueltig.size(); ++i)
        merken(isin, gueltig[i].datum, gueltig[i].kurs);
}

std::vector<KursPunkt> kursVerlauf(Database& db, const QString& isin) {
    std::vector<KursPunkt> result;
    if (!tabelleVorhanden(db, QStringLiteral("kurshistorie")))
        return result;
    // splitKursMerken stops at the first point after its day and so relies on this order.
    Statement st(db, QStringLiteral("SELECT %1, kurs FROM kurshistorie WHERE isin = :ISIN ORDER BY datum;")
                         .arg(datumSpalteSql(QStringLiteral("datum"))));
    st.bind(QStringLiteral(":ISIN"), isin);
    while (st.step())
        if (const QDate tag = lesbarerTag(st.utf8(0)); tag.isValid())
            result.push_back({tag, st.real(1)});
    return result;
}

} // namespace ww
