#include "undo/Pruefung.h"

#include "db/Database.h"
#include "undo/Aufzeichnung.h"
#include "undo/ChangesetLeser.h"

#include "undo/SqliteSitzung.h"
#include <optional>
#include <QHash>
#include <vector>

namespace ww {

namespace {

struct Buchtabelle {
    std::vector<int> schluessel;   // per column: its place in the key, 0 for none
    std::vector<bool> ausgelassen; // per column
    bool nurAendern = false;       // rows are updated, never inserted or deleted
};

// The table as the book holds it; no columns for a table it lacks.
Buchtabelle buchtabelle(Database& db, const QString& name) {
    Buchtabelle t;
    Statement st(db, QStringLiteral("SELECT name, pk FROM pragma_table_info(:Tabelle) ORDER BY cid;"));
    st.bind(QStringLiteral(":Tabelle"), name);
    while (st.step()) {
        t.schluessel.push_back(int(st.integer(1)));
        t.ausgelassen.push_back(spalteAusgelassen(name, st.text(0)));
    }
    // The book's one settings row: made with the book, kept by the migration.
    t.nurAendern = name.compare(QLatin1String("version"), Qt::CaseInsensitive) == 0;
    return t;
}

bool definiert(unsigned char typ) {
    return typ != ChangesetLeser::kUndefiniert;
}

bool zeileGueltig(const ChangesetLeser& leser, const Buchtabelle& t) {
    const std::vector<unsigned char>& alt = leser.alt();
    const std::vector<unsigned char>& neu = leser.neu();
    const bool aendern = leser.op() == SQLITE_UPDATE;
    if (!aendern && t.nurAendern)
        return false;
    // The record that names the row: the old one, or the new one of an insert.
    const std::vector<unsigned char>& zeile = leser.op() == SQLITE_INSERT ? neu : alt;
    bool etwasGeaendert = false;
    for (std::size_t i = 0; i < zeile.size(); ++i) {
        if (t.schluessel[i] != 0) {
            if (!definiert(zeile[i]) || zeile[i] == ChangesetLeser::kNull || (aendern && definiert(neu[i])))
                return false;
        } else if (aendern) {
            if (definiert(alt[i]) != definiert(neu[i]) || (definiert(neu[i]) && t.ausgelassen[i]))
                return false;
            etwasGeaendert = etwasGeaendert || definiert(neu[i]);
        } else if (!definiert(zeile[i])) {
            return false;
        }
    }
    return !aendern || etwasGeaendert;
}

} // namespace

bool changesetGueltig(Database& db, const QByteArray& changeset) {
    ChangesetLeser leser(changeset);
    // A damaged record is a refusal; a failure to read the book is not.
    const auto weiter = [&leser]() -> std::optional<ChangesetLeser::Teil> {
        try {
            return leser.weiter();
        } catch (const DbError&) {
            return std::nullopt;
        }
    };
    QHash<QByteArray, Buchtabelle> tabellen;
    const Buchtabelle* tabelle = nullptr;
    int zeilen = 0;
    for (;;) {
        const std::optional<ChangesetLeser::Teil> teil = weiter();
        if (!teil)
            return false;
        switch (*teil) {
        case ChangesetLeser::Teil::Ende:
            return zeilen > 0;
        case ChangesetLeser::Teil::Tabelle: {
            const QByteArray name = leser.tabelle().toByteArray();
            if (!wirdAufgezeichnet(name.constData()))
                return false;
            auto it = tabellen.find(name);
            if (it == tabellen.end())
                it = tabellen.insert(name, buchtabelle(db, QString::fromUtf8(name)));
            tabelle = &it.value();
            if (std::size_t(leser.spalten()) != tabelle->schluessel.size())
                return false;
            bool hatSchluessel = false;
            for (int i = 0; i < leser.spalten(); ++i) {
                const int markiert = static_cast<unsigned char>(leser.schluessel()[i]);
                if (markiert != tabelle->schluessel[std::size_t(i)])
                    return false;
                hatSchluessel = hatSchluessel || markiert != 0;
            }
            if (!hatSchluessel)
                return false;
            break;
        }
        case ChangesetLeser::Teil::Zeile:
            if (!zeileGueltig(leser, *tabelle))
                return false;
            ++zeilen;
            break;
        }
    }
}

} // namespace ww
