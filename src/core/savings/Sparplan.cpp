/*
 * Reads savings plans from the sparplan table and interprets their stored texts. Both loaders
 * append their own ORDER BY or WHERE to one shared SELECT and pass the rows through ausZeile,
 * which converts the dates and the status but leaves tag and intervall as text. sparTagZahl and
 * intervallMonate turn those two into numbers on demand, with 0 for text they do not recognise.
 */
#include "savings/Sparplan.h"

#include "common/Formats.h"
#include "db/Database.h"

#include <QRegularExpression>

namespace ww {

namespace {

// ausZeile reads these columns by position, so adding or moving one here means changing the
// indexes there.
const QString kSpalten =
    QStringLiteral("SELECT id, wp, typ, isin, intervall, tag, betrag, datum_neu, datum_alt, "
                   "betrag_gesamt, datum_erste, status, broker FROM sparplan");

Sparplan ausZeile(const Row& r) {
    Sparplan p;
    p.id = r[0].toLongLong();
    p.wp = r[1].toString();
    p.typ = r[2].toString();
    p.isin = r[3].toString();
    p.intervall = r[4].toString();
    p.tag = r[5].toString();
    p.betrag = r[6].toDouble();
    p.datumNeu = sparDatum(r[7].toString());
    p.datumAlt = sparDatum(r[8].toString());
    p.betragGesamt = r[9].toDouble();
    p.datumErste = sparDatum(r[10].toString());
    p.status = sparStatusAusZahl(r[11].toInt());
    p.broker = r[12].toString();
    return p;
}

} // namespace

QDate sparDatum(const QString& stored) {
    const QDate d = parseStoredDate(stored);
    // Dates before 1980-01-01 count as "no date" too, not just that day itself.
    if (!d.isValid() || d <= QDate(1980, 1, 1))
        return {};
    return d;
}

const QStringList& sparTage() {
    static const QStringList tage = [] {
        QStringList l;
        // Day 5 becomes " 05."; the leading space belongs to the stored form, and sparTagZahl
        // trims it off again.
        for (int d = 1; d <= 25; ++d)
            l << QStringLiteral(" %1.").arg(d, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return tage;
}

const QStringList& sparIntervalle() {
    static const QStringList intervalle = {QStringLiteral("monatlich"), QStringLiteral("zweimonatlich"),
                                           QStringLiteral("vierteljährlich"), QStringLiteral("halbjährlich"),
                                           QStringLiteral("jährlich")};
    return intervalle;
}

int sparTagZahl(const QString& tag) {
    // One or two digits and a closing dot: "5." gives 5, "05" gives 0. The range is not checked
    // here, "31." gives 31, so a caller has to ask planTagGueltig.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.$"));
    const QRegularExpressionMatch m = form.match(tag.trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int intervallMonate(const QString& intervall) {
    // Parallel to sparIntervalle by index, so both lists must keep the same order and length:
    // "halbjährlich" at index 3 gives 6. The text must match exactly, case included.
    static const int monate[] = {1, 2, 3, 6, 12};
    const qsizetype i = sparIntervalle().indexOf(intervall);
    return i < 0 ? 0 : monate[i];
}

QVector<Sparplan> sparplanListe(Database& db) {
    QVector<Sparplan> liste;
    for (const Row& r : db.rows(kSpalten + QStringLiteral(" ORDER BY status, datum_neu, UPPER(wp), id;")))
        liste.append(ausZeile(r));
    return liste;
}

std::optional<Sparplan> sparplanLaden(Database& db, qint64 id) {
    const QVector<Row> r =
        db.rows(kSpalten + QStringLiteral(" WHERE id = :ID;"), {{QStringLiteral(":ID"), id}});
    if (r.isEmpty())
        return std::nullopt;
    return ausZeile(r.first());
}

} // namespace ww
