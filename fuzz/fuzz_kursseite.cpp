// Cutting the three price texts out of a page, for both sources and every
// security type, and converting what was cut.
#include "common/Eingabefehler.h"
#include "db/Schema.h"
#include "prices/Kursseite.h"

#include <cstdint>
#include <cstdlib>

using namespace ww;

namespace {

// Whatever was cut may fail to convert, since the page is arbitrary. Only a result reported as Ok
// is held to the rule: both prices within kGrenzeKurs and a time that is not empty.
void wandeln(const KursTexte& texte) {
    KursWerte werte;
    if (kursWandeln(texte, &werte) == KursWandlung::Ok &&
        (!imBereich(werte.kurs, kGrenzeKurs) || !imBereich(werte.vortagp, kGrenzeKurs) ||
         werte.kurszeit.isEmpty()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString seite = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // A fixed time makes a failing input fail again in the same way on a later run.
    static const QDateTime jetzt(QDate(2024, 2, 7), QTime(17, 35, 12));

    const KursTexte t = tradegateSchneiden(seite);
    const KursTexte k = kursSchneiden(Kursquelle::Tradegate, seite, QStringLiteral("LU0290358497"),
                                      QStringLiteral("Fond"), jetzt);
    // The general entry must return the same three texts as the direct Tradegate cutter.
    if (t.kurs != k.kurs || t.aenderung != k.aenderung || t.zeit != k.zeit)
        std::abort();
    wandeln(t);

    QStringList typen = securityTypes();
    // An empty and an unknown type are tried besides those of the schema.
    typen << QString() << QStringLiteral("Unbekannt");
    for (const QString& typ : typen) {
        const KursTexte a =
            kursSchneiden(Kursquelle::Ariva, seite, QStringLiteral("DE0007164600"), typ, jetzt);
        wandeln(a);
    }
    wandeln(arivaSchneiden(seite, QStringLiteral("Solana"), QStringLiteral("Krypto"), jetzt));
    return 0;
}
