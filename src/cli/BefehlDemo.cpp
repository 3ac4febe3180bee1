/*
 * Fills a newly created book with demo data of a chosen size. The numbers are checked before
 * neuesBuch runs, so a wrong call touches no file; then the book is locked, opened and filled, and
 * a database error removes it again.
 */
#include "Befehle.h"

#include "Buch.h"
#include "buch/BuchSperre.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "demo/DemoBuch.h"

#include <QFile>

namespace ww::cli {

namespace {

// An absent option returns true and leaves *wert as it was, so the caller's default stays. An
// option without its value has an empty text too, but with fehlt set it goes on to toInt, fails
// there and gets the message.
bool zahlNehmen(QStringList& args, const QString& name, int min, int max, int* wert, Konsole& k) {
    bool fehlt = false;
    const QString text = optionNehmen(args, name, &fehlt);
    if (text.isEmpty() && !fehlt)
        return true;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max) {
        fehler(k, QStringLiteral("%1 erwartet eine ganze Zahl von %2 bis %3.").arg(name).arg(min).arg(max));
        return false;
    }
    *wert = n;
    return true;
}

} // namespace

int befehlDemo(QStringList args, Konsole& k) {
    DemoParameter p;
    // zahlNehmen writes an int, so the seed takes a detour; its upper limit of 1000000000 still
    // fits.
    int seed = int(p.seed);
    if (!zahlNehmen(args, QStringLiteral("--positionen"), 0, 100000, &p.positionen, k) ||
        !zahlNehmen(args, QStringLiteral("--jahre"), 1, 50, &p.jahre, k) ||
        !zahlNehmen(args, QStringLiteral("--seed"), 0, 1000000000, &seed, k))
        return Aufruf;
    p.seed = quint32(seed);
    QString name;
    if (const int ende = neuesBuch(args, k, &name); ende != Erfolg)
        return ende;
    // Nobody else writes the new book while it is filled.
    BuchSperre sperre;
    if (sperre.sperren(name) == BuchSperre::Ergebnis::Belegt)
        return fehler(k, meldungBuchBelegt());
    try {
        // Declared inside the try block: db is destroyed before the handler runs, so the file is
        // no longer open through it when it is removed.
        Database db(name);
        const DemoUmfang u = demoBuchAnlegen(db, p);
        k.out << "Demo-Datenbank \"" << name << "\" erstellt: " << u.wertpapiere << " Wertpapiere, "
              << u.positionen << " Positionen, " << u.orders << " Orders, " << u.buchungen << " Buchungen, "
              << u.sparplaene << " Sparpläne." << Qt::endl;
    } catch (const DbError& e) {
        // A half-filled demo book is of no use to anyone.
        QFile::remove(name);
        return dbFehler(k, e);
    }
    return Erfolg;
}

} // namespace ww::cli
