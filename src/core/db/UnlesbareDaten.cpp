/*
 * Finds rows whose date the program cannot read and words them for messages. unlesbareDaten goes
 * through the tables of kTabellen and gives each bad row to an UnlesbareSammlung, which groups ids
 * by table; readers that skip rows can fill such a collection themselves. Both ways end in the
 * same sorted list, which unlesbareDatenBefunde turns into findings and ausgelassenText into a
 * note.
 */
#include "db/UnlesbareDaten.h"

#include "common/Formats.h"
#include "common/GespeichertesDatum.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <algorithm>

namespace ww {

namespace {

struct Tabelle {
    const char* name;
    const char* was; // as a finding names it
};

// Every table whose date a figure reads, in the order findings name them.
constexpr Tabelle kTabellen[] = {{"orderbuch", "den Orders"},
                                 {"konto", "den Buchungen"},
                                 {"depot", "den Positionen"},
                                 {"depotwert", "dem Wertverlauf"},
                                 {"kurshistorie", "der Kurshistorie"}};

// The rank of a table in kTabellen, used for sorting and for its wording. An unknown table gets 5,
// one past the last index: it sorts to the end, and a caller must check the value before indexing
// with it.
int platz(const QString& tabelle) {
    for (int i = 0; i < int(std::size(kTabellen)); ++i)
        if (tabelle == QLatin1String(kTabellen[i].name))
            return i;
    return int(std::size(kTabellen));
}

// Shown ids of one table; the rest is counted.
constexpr size_t kGezeigt = 10;

} // namespace

std::vector<UnlesbareZeilen> unlesbareDaten(Database& db) {
    UnlesbareSammlung sammlung;
    for (const Tabelle& t : kTabellen) {
        const QString name = QString::fromLatin1(t.name);
        if (!tabelleVorhanden(db, name))
            continue;
        // In no order: the narrow index on the day serves it, and the ids are sorted after.
        Statement st(
            db, QStringLiteral("SELECT id, %1 FROM %2;").arg(datumSpalteSql(QStringLiteral("datum")), name));
        // Column 0 is the id and column 1 the day. The day is judged by lesbarerTag rather than by
        // a condition in the SQL, so the rule stays in one place.
        while (st.step())
            if (!lesbarerTag(st.utf8(1)).isValid())
                sammlung.merken(name, st.integer(0));
    }
    return sammlung.zeilen();
}

QString unlesbareZeilenText(const UnlesbareZeilen& z) {
    // A table that kTabellen does not know is named by its own name instead of a phrase.
    const int p = platz(z.tabelle);
    const QString was = p < int(std::size(kTabellen)) ? QString::fromUtf8(kTabellen[p].was) : z.tabelle;
    QStringList ids;
    for (size_t i = 0; i < z.ids.size() && i < kGezeigt; ++i)
        ids << QString::number(z.ids[i]);
    QString text = QStringLiteral("%1 (%2, id %3").arg(was, z.tabelle, ids.join(QStringLiteral(", ")));
    // With 13 ids the first ten are listed, followed by " und 3 weitere". The condition also keeps
    // the unsigned subtraction from wrapping for shorter lists.
    if (z.ids.size() > kGezeigt)
        text += QStringLiteral(" und %1 weitere").arg(formatNumber(double(z.ids.size() - kGezeigt), 0));
    return text + QLatin1Char(')');
}

QStringList unlesbareDatenBefunde(Database& db) {
    QStringList befunde;
    // The first arg fills %1 and %2 together; each later one takes the lowest marker left, so the
    // two years must follow in this order.
    for (const UnlesbareZeilen& z : unlesbareDaten(db))
        befunde << QStringLiteral(
                       "Datum nicht lesbar: %1 Zeile(n) in %2. Wertverlauf und Renditen lassen sie "
                       "aus; erwartet ist ein Tag vom 01.01.%3 bis 31.12.%4 als jjjj-mm-tt.")
                       .arg(formatNumber(double(z.ids.size()), 0), unlesbareZeilenText(z))
                       .arg(kErstesLesbaresJahr)
                       .arg(kLetztesLesbaresJahr);
    return befunde;
}

QString ausgelassenText(const std::vector<UnlesbareZeilen>& zeilen) {
    QStringList teile;
    for (const UnlesbareZeilen& z : zeilen)
        teile << QStringLiteral("%1 Zeile(n) in %2")
                     .arg(formatNumber(double(z.ids.size()), 0), unlesbareZeilenText(z));
    if (teile.isEmpty())
        return {};
    return QStringLiteral("Ohne lesbares Datum ausgelassen: ") + teile.join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

void UnlesbareSammlung::merken(const QString& tabelle, qint64 id) {
    // A table gets its entry with its first bad row, so the list holds no table without ids. An id
    // given twice is kept twice.
    auto it = std::find_if(m_zeilen.begin(), m_zeilen.end(),
                           [&](const UnlesbareZeilen& z) { return z.tabelle == tabelle; });
    if (it == m_zeilen.end())
        it = m_zeilen.insert(m_zeilen.end(), {tabelle, {}});
    it->ids.push_back(id);
}

std::vector<UnlesbareZeilen> UnlesbareSammlung::zeilen() const {
    // Sorts a copy, so collecting can go on afterwards. The stable sort leaves tables unknown to
    // kTabellen, which share one rank, in the order they were first seen.
    std::vector<UnlesbareZeilen> result = m_zeilen;
    std::stable_sort(result.begin(), result.end(), [](const UnlesbareZeilen& a, const UnlesbareZeilen& b) {
        return platz(a.tabelle) < platz(b.tabelle);
    });
    for (UnlesbareZeilen& z : result)
        std::sort(z.ids.begin(), z.ids.end());
    return result;
}

} // namespace ww
